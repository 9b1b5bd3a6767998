// IqlxPreparedPictures: what a picture object needs of the prepared pages its
// report is building: a place to store its picture once, in exchange for an
// entry number. The report implements it beside its component class (handing
// the call on to its prepared-page store), so that picture objects need not
// know the report's or the store's classes.
#pragma once

class TComponent;
class TqlxPictureView;

class IqlxPreparedPictures {
public:
  virtual ~IqlxPreparedPictures() = default;

  // Stores the object's picture in the prepared pages' picture cache and sets
  // the object's ImageIndex to the entry.
  virtual void CachePicture(TqlxPictureView *picture) = 0;
};

// The prepared pictures of component's report (the component itself when it
// implements them); nullptr outside a report or for a report without them.
IqlxPreparedPictures *PreparedPictures(const TComponent *component);
