// Small classes for the inspector tests: an object with a published property
// of every kind the editors serve, and holders of sub-objects whose classes
// differ, may be missing or point back at their holder.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"

#include <QChar>
#include <QString>

namespace qlx::test {

enum TSide { sdA, sdB, sdC };
enum TMood { mdCalm, mdBusy, mdGone };
const TEnumInfo &GetEnumInfo(TSide);
const TEnumInfo &GetEnumInfo(TMood);

class TEditable : public TPersistent {
  QLX_CLASS_INFO(TEditable)
public:
  int count = 0;
  double ratio = 0;
  QChar letter;
  QString caption;
  TMood mood = mdCalm;
  TSet<TSide> sides;
  int color = 0;
  int modalResult = 0;
  int shortCut = 0;
  int cursor = 0;
  int charset = 0;
  double when = 0, day = 0, hour = 0;
  // Refuses counts above limit, so that a later object of a selection can fail.
  int limit = 1000000;
  void SetCount(int value) {
    if (value > limit)
      throw ERangeError("too many");
    count = value;
  }
};

// A held object; its descendants publish different further properties.
class THeld : public TPersistent {
  QLX_CLASS_INFO(THeld)
public:
  int size = 0;
  THeld *back = nullptr; // a reference back up, published as a held object
};
class THeldAlpha : public THeld {
  QLX_CLASS_INFO(THeldAlpha)
public:
  int alpha = 0;
};
class THeldBeta : public THeld {
  QLX_CLASS_INFO(THeldBeta)
public:
  QString beta;
};

class THolder : public TPersistent {
  QLX_CLASS_INFO(THolder)
public:
  THeld *held = nullptr;
  int left = 0;
};

} // namespace qlx::test
