// The editing window behind the sender of a container object's mouse calls
// (TqlxComponent::ContainerMouseMove), when it lets the object choose the
// mouse cursor.
#pragma once

class IqlxContainerSite {
public:
  enum TCursor { ccDefault, ccSplitH, ccSplitV };
  virtual void SetContainerCursor(TCursor cursor) = 0;

protected:
  ~IqlxContainerSite() = default;
};
