// Late-bound automation calls. TvnAutomationObject is our own dispatch
// interface (the platform's OLE dispatch does not exist here): an object that
// answers member names with dispatch identifiers and invokes members by
// identifier. TvnOLEHelper is the designator step that calls a member of such
// an object by the name the script wrote.
#pragma once

#include "script/helpers.h"

#include <cstdint>
#include <vector>

using TDispID = std::int32_t;
using THResult = std::int32_t;

constexpr THResult S_OK = 0;
constexpr THResult DISP_E_MEMBERNOTFOUND = THResult(0x80020003u);
constexpr THResult DISP_E_TYPEMISMATCH = THResult(0x80020005u);
constexpr THResult DISP_E_UNKNOWNNAME = THResult(0x80020006u);
constexpr THResult DISP_E_EXCEPTION = THResult(0x80020009u);
constexpr THResult DISP_E_BADPARAMCOUNT = THResult(0x8002000Eu);

constexpr TDispID DISPID_UNKNOWN = -1;
constexpr TDispID DISPID_PROPERTYPUT = -3;

constexpr int DISPATCH_METHOD = 1;
constexpr int DISPATCH_PROPERTYGET = 2;
constexpr int DISPATCH_PROPERTYPUT = 4;

// At most this many arguments per call, the value of a property write included.
constexpr int MaxDispatchArgs = 64;

struct TDispParams {
  // The arguments in reverse order: the last argument first.
  std::vector<Variant> args;
  // DISPID_PROPERTYPUT for a property write; empty otherwise.
  std::vector<TDispID> namedArgs;
};

// What a failing member reports besides its code.
struct TExcepInfo {
  QString source;
  QString description;
  QString helpFile;
};

class TvnAutomationObject : public TObject {
public:
  // The dispatch identifier of a member name; an error code (DISP_E_UNKNOWNNAME)
  // when the object has no such member.
  virtual THResult GetIDsOfNames(const QString &name, int locale, TDispID &dispId) = 0;
  // Calls member dispId with flags (DISPATCH_*); result is nullptr when no
  // result is wanted. A failure returns its code and may fill excepInfo.
  virtual THResult Invoke(TDispID dispId, int locale, int flags, const TDispParams &params, Variant *result,
                          TExcepInfo &excepInfo) = 0;
};

// The system's text for a dispatch or COM error code; empty for unknown codes.
QString DispatchErrorText(THResult code);

class TvnOLEHelper : public TvnCustomHelper {
public:
  // name as the script writes it; one Variant parameter per argument (AddArgument).
  explicit TvnOLEHelper(const AnsiString &name);

  // Calls the member as a method (or, when the value is used, as a method or
  // property get) with the parameter values.
  Variant ReadValue() override;
  // Writes the member as a property with the parameter values followed by value.
  void WriteValue(const Variant &value) override;

  // One more Variant parameter, by value.
  void AddArgument();

  // The common call: args in script order. A BaseValue that is no automation
  // object raises EVariantTypeCastError; a failure, and more than
  // MaxDispatchArgs arguments, raise Exception "OLE error XXXXXXXX: name: text".
  void DispatchInvoke(const std::vector<Variant> &args, Variant *result, int flags);

private:
  std::vector<Variant> ParamValues() const;
};
