// Late-bound calls of automation object members by name.
#include "script/automation.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "script/host_class.h"

// Turns a script's use of a member by name into an identifier lookup and an invocation on the
// object held in the helper's base value. Reading and writing both collect the stored parameter
// values and meet in DispatchInvoke, which checks their number, puts them into dispatch order and
// picks the flags. A failure code ends as a single exception whose text joins the code, the member
// name, the text from this table and whatever the object itself reported.
QString DispatchErrorText(THResult code) {
  switch (std::uint32_t(code)) {
  case 0x80004001u: return "Not implemented.";
  case 0x80004005u: return "Unspecified error.";
  case 0x80020003u: return "Member not found.";
  case 0x80020004u: return "Parameter not found.";
  case 0x80020005u: return "Type mismatch.";
  case 0x80020006u: return "Unknown name.";
  case 0x80020008u: return "Bad variable type.";
  case 0x80020009u: return "Exception occurred.";
  case 0x8002000Au: return "Out of present range.";
  case 0x8002000Bu: return "Invalid index.";
  case 0x8002000Eu: return "Invalid number of parameters.";
  case 0x8002000Fu: return "Parameter not optional.";
  case 0x80070057u: return "The parameter is incorrect.";
  case 0x8007000Eu: return "Not enough storage is available to complete this operation.";
  default: return QString();
  }
}

namespace {

[[noreturn]] void RaiseOleError(THResult code, const AnsiString &name, const TExcepInfo &info) {
  // The code goes through uint32 because it is negative as a signed value and would otherwise
  // widen to sixteen digits. A bad count for member Add reads "OLE error 8002000E: Add: Invalid
  // number of parameters."; a code missing from the table leaves the last part empty.
  QString message = QString("OLE error %1: %2: %3")
                        .arg(IntToHex(Int64(std::uint32_t(code)), 8), SystemToWide(name), DispatchErrorText(code));
  if (!info.source.isEmpty())
    message += "\r\nSource        ::  " + info.source;
  if (!info.description.isEmpty())
    message += "\r\nDescription ::  " + info.description;
  if (!info.helpFile.isEmpty())
    message += "\r\nHelp File     ::  " + info.helpFile;
  throw Exception(message);
}

TvnAutomationObject &DispatchOf(const Variant &value) {
  // Null and empty variants become a null pointer, so they fail the cast below just as an object
  // of another class does. The message then names the variant type instead of a class.
  TObject *object = value.IsNull() || value.IsEmpty() ? nullptr : value.ToObject();
  auto *dispatch = dynamic_cast<TvnAutomationObject *>(object);
  if (!dispatch)
    throw EVariantTypeCastError(QString("Could not convert variant of type (%1) into type (Dispatch)")
                                    .arg(object ? SystemToWide(ObjectClassName(*object)) : VarTypeAsText(TVarType(value.VarType()))));
  return *dispatch;
}

} // namespace

TvnOLEHelper::TvnOLEHelper(const AnsiString &name) : TvnCustomHelper(name, AnsiString(), fvtVariant) {}

void TvnOLEHelper::AddArgument() {
  // The name uses the count before the addition, so the first argument is p0 and the second p1.
  AddParam(std::make_unique<TvnParamItem>("p" + std::to_string(ParamCount()), false, false, "Variant", fvtVariant));
}

std::vector<Variant> TvnOLEHelper::ParamValues() const {
  std::vector<Variant> values;
  // One place more than the parameters, for the value that WriteValue appends.
  values.reserve(std::size_t(ParamCount()) + 1);
  for (int i = 0; i < ParamCount(); ++i)
    values.push_back(Params(i)->StoredValue());
  return values;
}

Variant TvnOLEHelper::ReadValue() {
  Variant result;
  DispatchInvoke(ParamValues(), &result, DISPATCH_METHOD);
  return result;
}

void TvnOLEHelper::WriteValue(const Variant &value) {
  std::vector<Variant> args = ParamValues();
  args.push_back(value);
  DispatchInvoke(args, nullptr, DISPATCH_PROPERTYPUT);
}

void TvnOLEHelper::DispatchInvoke(const std::vector<Variant> &args, Variant *result, int flags) {
  const QString name = SystemToWide(ItemName());
  const int locale = GetThreadLocale();
  TvnAutomationObject &dispatch = DispatchOf(BaseValue());
  TExcepInfo info;
  // Checked before the member name is looked up. The value of a property write counts too, so a
  // write can have at most 63 parameters besides it.
  if (args.size() > std::size_t(MaxDispatchArgs))
    RaiseOleError(DISP_E_BADPARAMCOUNT, ItemName(), info);
  // An unknown name leaves the identifier unknown; the call then fails.
  TDispID dispId = DISPID_UNKNOWN;
  dispatch.GetIDsOfNames(name, locale, dispId);
  TDispParams params;
  // Script arguments a, b and a written value v arrive as a, b, v and are passed as v, b, a. The
  // written value is thus first, where the named argument DISPID_PROPERTYPUT refers to it.
  params.args.assign(args.rbegin(), args.rend());
  const bool put = flags == DISPATCH_PROPERTYPUT;
  if (put)
    params.namedArgs.push_back(DISPID_PROPERTYPUT);
  Variant *resultPlace = nullptr;
  // Without a wanted result the call stays a plain method call and the caller's variant is left as
  // it was. With one, the flags become 1 | 2 = 3, since the script's syntax does not tell a
  // property from a method without arguments.
  if (!put && ResultWanted() && result) {
    result->Clear();
    resultPlace = result;
    if (flags == DISPATCH_METHOD)
      flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  }
  const THResult code = dispatch.Invoke(dispId, 0, flags, params, resultPlace, info);
  // Failure codes have the top bit set and so are negative here; zero and positive codes count as
  // success.
  if (code < 0)
    RaiseOleError(code, ItemName(), info);
}
