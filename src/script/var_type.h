// TvnVarType, the kinds of script values and items, in the order the engine
// numbers them.
#pragma once

enum TvnVarType {
  fvtInt,
  fvtBool,
  fvtFloat,
  fvtChar,
  fvtString,
  fvtClass,
  fvtArray,
  fvtVariant,
  fvtEnum,
  fvtConstructor,
};
