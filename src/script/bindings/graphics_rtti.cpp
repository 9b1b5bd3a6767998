// Registrations of the graphics classes; each member calls the platform member of the same name.
#include "script/bindings/graphics_rtti.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/picture.h"
#include "script/bindings/binding_support.h"

namespace qlx::bindings::graphics_rtti {

namespace {

using CanvasClass = TCanvas;

// The value assigned to an indexed property follows its index arguments. Pixels has two, at
// positions 0 and 1, so the color is read at position 2.
Variant GraphicsAssignedValue(const TvnMethodHelper &caller) { return caller.ParamValue(caller.ParamCount()); }

void AddGraphicsConstantsAndTypes(TvnScript &script) {
  // The color constants come from the platform's own table, so a color added there reaches scripts
  // without a change here. Scripts hold colors as integers, hence the cast.
  for (const TColorName &color : ColorNames())
    script.AddConst(color.name, "Integer", Variant(int(color.value)));
  script.AddEnumSet("TFontStyles", "fsBold, fsItalic, fsUnderline, fsStrikeout");
  script.AddEnum("TFontPitch", "fpDefault, fpVariable, fpFixed");
  script.AddEnum("TPenStyle", "psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame");
  // The two literals join into one list, so the comma and space that end the first part must stay.
  script.AddEnum("TPenMode", "pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
                             "pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor");
  script.AddEnum("TBrushStyle", "bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, "
                                "bsDiagCross");
}

// One callback serves several classes, because it names none itself: ConstructForScript gets only
// the call and has to take the class from it. A class whose constructor needs particular arguments
// registers its own callback, as TMetafileCanvas does.
TvnMethodCallBack Constructor() {
  return Function([](TvnMethodHelper &caller) { return ObjectValue(ConstructForScript(caller)); });
}

// The drawing methods read their arguments by position. The declaration text and the indexes in
// the callback describe the same list twice, so a parameter added or moved in one must be changed
// in the other.
void AddCanvas(TvnScript &script) {
  RegisterClass(script, HostClass<TCanvas>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create", Constructor());
    // X and Y take positions 0 and 1, which puts the graphic at 2. In StretchDraw four coordinates
    // come first and it is at 4.
    c.AddMethod("procedure Draw(X, Y: Integer; Graphic: TGraphic)", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  self.Draw(IntArg(caller, 0), IntArg(caller, 1), caller.ParamObject<TGraphic>(2));
                  return None();
                }));
    c.AddMethod("procedure Ellipse(X1, Y1, X2, Y2: Integer)", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  self.Ellipse(IntArg(caller, 0), IntArg(caller, 1), IntArg(caller, 2), IntArg(caller, 3));
                  return None();
                }));
    c.AddMethod("procedure LineTo(X, Y: Integer)", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  self.LineTo(IntArg(caller, 0), IntArg(caller, 1));
                  return None();
                }));
    c.AddMethod("procedure MoveTo(X, Y: Integer)", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  self.MoveTo(IntArg(caller, 0), IntArg(caller, 1));
                  return None();
                }));
    c.AddMethod("procedure Rectangle(X1, Y1, X2, Y2: Integer)", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  self.Rectangle(IntArg(caller, 0), IntArg(caller, 1), IntArg(caller, 2), IntArg(caller, 3));
                  return None();
                }));
    c.AddMethod("procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer)", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  self.RoundRect(IntArg(caller, 0), IntArg(caller, 1), IntArg(caller, 2), IntArg(caller, 3),
                                 IntArg(caller, 4), IntArg(caller, 5));
                  return None();
                }));
    c.AddMethod("procedure StretchDraw(X1, Y1, X2, Y2: Integer; Graphic: TGraphic)",
                Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  // The platform method takes a rectangle, unlike Ellipse and Rectangle, so the
                  // four coordinates are packed into one here while the script still passes them
                  // separately.
                  self.StretchDraw(Rect(IntArg(caller, 0), IntArg(caller, 1), IntArg(caller, 2), IntArg(caller, 3)),
                                   caller.ParamObject<TGraphic>(4));
                  return None();
                }));
    c.AddMethod("function TextHeight(const Text: string): Integer", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  return Variant(self.TextHeight(StrArg(caller, 0)));
                }));
    c.AddMethod("procedure TextOut(X, Y: Integer; const Text: string)", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  self.TextOut(IntArg(caller, 0), IntArg(caller, 1), StrArg(caller, 2));
                  return None();
                }));
    c.AddMethod("function TextWidth(const Text: string): Integer", Method<CanvasClass>([](CanvasClass &self, TvnMethodHelper &caller) {
                  return Variant(self.TextWidth(StrArg(caller, 0)));
                }));
    // The second argument declares two indexes, so a script writes Pixels[X, Y].
    c.AddIndexProperty("Pixels", "Integer, Integer", "TColor",
                       [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                         CanvasClass &self = Self<CanvasClass>(instance);
                         // The name tells a write from a read and is compared exactly, in upper
                         // case, so it must follow any renaming of the property.
                         if (name == "PIXELS.SET") {
                           // For Pixels[3, 5] := clRed, the arguments 0 and 1 are 3 and 5, and the
                           // color's integer is cast back to TColor.
                           self.SetPixels(IntArg(caller, 0), IntArg(caller, 1), TColor(GraphicsAssignedValue(caller).ToInt()));
                           return None();
                         }
                         // The cast to int matches the way the color constants are registered, so
                         // a script can compare a pixel with clRed directly.
                         return Variant(int(self.Pixels(IntArg(caller, 0), IntArg(caller, 1))));
                       });
  });
}

// TGraphic and TCanvas are the parents of classes registered further down, so TGraphic comes first
// here and AddCanvas must have run before.
void AddGraphics(TvnScript &script) {
  using G = TGraphic;
  RegisterClass(script, HostClass<TGraphic>(), "TPersistent", [](TvnClassVariable &c) {
    // Makes the graphic class the script names (a bitmap, a metafile, ...).
    c.AddConstructor("constructor Create", Constructor());
    c.AddMethod("procedure LoadFromFile(const Filename: string)", Method<G>([](G &self, TvnMethodHelper &caller) {
                  self.LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToFile(const Filename: string)", Method<G>([](G &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
    // Both dimensions can be written on a graphic, and TMetafile and TBitmap inherit this along
    // with the constructor and the file methods.
    c.AddProperty("Height", "Integer", Getter<G>([](G &self) { return Variant(self.Height()); }),
                  Setter<G>([](G &self, const Variant &value) { self.SetHeight(value.ToInt()); }));
    c.AddProperty("Width", "Integer", Getter<G>([](G &self) { return Variant(self.Width()); }),
                  Setter<G>([](G &self, const Variant &value) { self.SetWidth(value.ToInt()); }));
  });
  using P = TPicture;
  // A picture is registered under TPersistent and not under TGraphic, so it inherits none of the
  // members above and registers its own file methods.
  RegisterClass(script, HostClass<TPicture>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddMethod("procedure LoadFromFile(const Filename: string)", Method<P>([](P &self, TvnMethodHelper &caller) {
                  self.LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToFile(const Filename: string)", Method<P>([](P &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
    // Unlike those of a graphic, a picture's dimensions have no setter and are read-only for
    // scripts.
    c.AddProperty("Height", "Integer", Getter<P>([](P &self) { return Variant(self.Height()); }));
    c.AddProperty("Width", "Integer", Getter<P>([](P &self) { return Variant(self.Width()); }));
  });
  RegisterClass(script, HostClass<TMetafile>(), "TGraphic");
  // The constructor inherited from TCanvas takes no arguments, but this canvas needs the metafile
  // it records into and a reference device, so it declares its own.
  RegisterClass(script, HostClass<TMetafileCanvas>(), "TCanvas", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create(AMetafile: TMetafile; ReferenceDevice: Integer)",
                     Function([](TvnMethodHelper &caller) {
                       // The new canvas goes straight to AdoptByScript, together with the call it
                       // was made for, and no other pointer to it is kept here.
                       return ObjectValue(AdoptByScript(
                           new TMetafileCanvas(caller.ParamObject<TMetafile>(0), IntArg(caller, 1)), caller));
                     }));
  });
  RegisterClass(script, HostClass<TBitmap>(), "TGraphic", [](TvnClassVariable &c) {
    // This adds only the canvas, read-only, to what TBitmap inherits from TGraphic.
    c.AddProperty("Canvas", "TCanvas", Getter<TBitmap>([](TBitmap &self) { return ObjectValue(self.Canvas()); }));
  });
}

} // namespace

TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddGraphicsConstantsAndTypes(script);
  // The three classes differ in nothing but their host class, so one loop registers them. The list
  // holds addresses because an initializer list cannot hold references.
  for (const TvnHostClass *cls : {&HostClass<TFont>(), &HostClass<TPen>(), &HostClass<TBrush>()})
    RegisterClass(script, *cls, "TPersistent",
                  [](TvnClassVariable &c) { c.AddConstructor("constructor Create", Constructor()); });
  // Canvases come before graphics because TMetafileCanvas, registered in AddGraphics, names
  // TCanvas as its parent. The signatures of Draw and StretchDraw already mention TGraphic at this
  // point, though its class is registered only by the next call.
  AddCanvas(script);
  AddGraphics(script);
}

} // namespace qlx::bindings::graphics_rtti
