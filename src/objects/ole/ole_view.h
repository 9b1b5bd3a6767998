// TqlxOLEView, the report object of an embedded OLE object. The object is
// kept as the bytes its container saved ("OLE" in the template, or a blob
// field per record) and printed from its cached presentation: stretched
// into the object's rectangle (fsmClip) or fitted keeping its aspect ratio,
// centred (fsmScale). Without an object the designer shows the class image.
#pragma once

#include "objects/ole/ole_container.h"
#include "platform/graphics/geometry.h"
#include "report/objects/view.h"

#include <memory>

enum TqlxSizeMode { fsmClip, fsmScale };
const TEnumInfo &GetEnumInfo(TqlxSizeMode);

class TqlxOLEView : public TqlxView {
  QLX_CLASS_INFO(TqlxOLEView)
public:
  // The palette image, drawn in place of a missing object at design time.
  static constexpr int PaletteImage = 22;

  explicit TqlxOLEView(TComponent *owner);
  ~TqlxOLEView() override;

  void DefineProperties(TFiler &filer) override;
  QString ClassDescription() const override;
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // The blob field's bytes as the container's object.
  void FetchData() override;

  TOleContainer *OleContainer() const { return container_.get(); }
  // Takes bytes as the embedded object; unreadable ones add an error line.
  void SetOleBytes(const QByteArray &bytes);
  static void CopyOleObject(const TOleContainer &source, TOleContainer &target);
  // HIMETRIC to screen pixels, rounded.
  static int HimetricToPixels(int value);
  // Where a presentation of width x height pixels is drawn in rect with
  // fsmScale: the largest rectangle of its aspect, centred; empty for an
  // empty extent.
  static TRect FitRect(const TRect &rect, int width, int height);

  TqlxSizeMode SizeMode() const { return sizeMode_; }
  void SetSizeMode(TqlxSizeMode value) { sizeMode_ = value; }
  bool Stretched() const { return stretched_; }
  void SetStretched(bool value) { stretched_ = value; }

private:
  void DrawPresentation(const TRect &rect);

  std::unique_ptr<TOleContainer> container_;
  TqlxSizeMode sizeMode_ = fsmClip;
  bool stretched_ = false;
};
