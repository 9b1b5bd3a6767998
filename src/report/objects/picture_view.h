// The picture object: a picture kept in the template, loaded from a file named
// by an expression or read from a blob field, drawn stretched (optionally
// keeping its aspect ratio), centred or at its own size. While prepared pages
// are built only its entry number in the prepared pages' picture cache
// travels with it.
#pragma once

#include "platform/graphics/picture.h"
#include "report/objects/view.h"

#include <memory>

class TqlxPictureView : public TqlxView {
  QLX_CLASS_INFO(TqlxPictureView)
public:
  // The result of LoadPictureFromStream for content of no known picture format
  // (the platform's invalid-argument code).
  static constexpr unsigned InvalidPictureFormat = 0x80070057u;

  explicit TqlxPictureView(TComponent *owner);
  ~TqlxPictureView() override;

  // Background, the picture fitted into the pixel rectangle, the frame.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Hands a changed picture to the report's prepared pictures first, then
  // writes the view's attributes and always ImageIndex.
  AnsiString WriteDiff(TqlxComponent *reference) override;
  // The view's expansion, then the picture from FileLink (its bracketed
  // expressions expanded; a file that does not exist clears the picture) or
  // from the bound blob field. A field that is no blob leaves it unchanged.
  void FetchData() override;
  QString ClassDescription() const override;

  // Recognises the picture format of the content from the stream's start
  // (fromStart) or position, skipping the 8-byte header that blob fields may
  // put before it, and loads the picture: 0; InvalidPictureFormat (picture
  // cleared) when no format matches. Errors of the decoder propagate and leave
  // the picture as it was.
  unsigned LoadPictureFromStream(TStream &stream, bool fromStart);

  bool AutoSize() const { return autoSize_; }
  // True with a graphic present also sizes the object to the picture.
  void SetAutoSize(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value) { center_ = value; }
  const QString &FileLink() const { return fileLink_; }
  void SetFileLink(const QString &value) { fileLink_ = value; }
  // The entry number in the prepared pages' picture cache; 0 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value) { imageIndex_ = value; }
  bool KeepAspectRatio() const { return keepAspectRatio_; }
  void SetKeepAspectRatio(bool value) { keepAspectRatio_ = value; }
  TPicture *Picture() const { return picture_.get(); }
  void SetPicture(TPicture *value) { picture_->Assign(value); }
  bool Stretched() const { return stretched_; }
  void SetStretched(bool value) { stretched_ = value; }
  bool HightQuality() const { return hightQuality_; }
  void SetHightQuality(bool value) { hightQuality_ = value; }

  // Whether the picture changed since it was last handed to prepared pictures.
  bool PictureChanged() const { return pictureChanged_; }
  // The storage switches: the prepared-page store and the clipboard turn them
  // round while they copy an object, so that only the entry number travels.
  bool IsPictureStored() const { return pictureStored_; }
  void SetPictureStored(bool value) { pictureStored_ = value; }
  bool IsImageIndexStored() const { return imageIndexStored_; }
  void SetImageIndexStored(bool value) { imageIndexStored_ = value; }

private:
  void HandlePictureChange();
  TRect FitPicture() const;

  bool autoSize_ = false;
  bool center_ = false;
  QString fileLink_;
  int imageIndex_ = 0;
  bool keepAspectRatio_ = true;
  std::unique_ptr<TPicture> picture_;
  bool stretched_ = true;
  bool hightQuality_ = false;
  bool pictureChanged_ = false;
  bool pictureStored_ = true;
  bool imageIndexStored_ = false;
};
