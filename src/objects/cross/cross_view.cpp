// The cross-tab objects: published properties, template memos and how they
// grow with the level counts, memo names, the matrix operations and the
// data-set fill.
#include "objects/cross/cross_view.h"

#include "objects/cross/cross_matrix.h"
#include "objects/cross/cross_print.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set_rows.h"
#include "report/document/custom_engine.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"
#include "script/script.h"

#include <algorithm>

using namespace qlx::cross;

namespace {

const TqlxFrameTypes AllSides = TqlxFrameTypes::FromMask(15);

// Checks against the fixed size of the setting arrays and not against the current level count.
// With one level in use, index 31 is still accepted and index 32 throws.
void CheckLevelIndex(int index) {
  if (index < 0 || index >= MaxLevels)
    throw ERangeError(QStringLiteral("Cross-tab level index %1 is out of range (0..%2)").arg(index).arg(MaxLevels - 1));
}

void InitCommon(TqlxCustomMemoView &memo, TqlxRestrictions restrictions, TqlxHAlign hAlign) {
  memo.SetRestrictions(restrictions);
  memo.SetHAlign(hAlign);
  memo.SetVAlign(vaCenter);
  memo.Frame()->SetTyp(AllSides);
}

// The unused index is there because TopUp calls every initializer through the same function
// pointer type.
void InitCellMemo(TqlxCustomMemoView &memo, int) {
  InitCommon(memo, {rfDontDelete}, haRight);
  memo.SetAllowExpressions(false);
}

void InitCellHeaderMemo(TqlxCustomMemoView &memo, int) {
  InitCommon(memo, {rfDontDelete}, haLeft);
  memo.SetAllowExpressions(false);
}

// Unlike the other template memos, the level memos also refuse editing.
void InitLevelMemo(TqlxCustomMemoView &memo, int) {
  InitCommon(memo, {rfDontDelete, rfDontEdit}, haCenter);
  memo.SetAllowExpressions(false);
}

// Position 0 is the grand total and all later positions are subtotals, the same split the colour
// styles use. AllowExpressions is left alone here; NameMemos turns it off for total memos.
void InitTotalMemo(TqlxCustomMemoView &memo, int index) {
  InitCommon(memo, {rfDontDelete}, haCenter);
  memo.SetText(index == 0 ? QStringLiteral("Grand Total") : QStringLiteral("Total"));
  memo.Font()->SetStyle({fsBold});
}

void InitCornerMemo(TqlxCustomMemoView &memo, int) {
  InitCommon(memo, {rfDontDelete}, haCenter);
  memo.SetAllowExpressions(false);
}

// "Word" for one level, "Word1", "Word2", ... for more, nothing for none.
void FillLevelNames(TStringList &list, const QString &word, int levels) {
  // Clearing first means that a change of level count replaces the whole list, including names put
  // there by other code.
  list.Clear();
  if (levels == 1)
    list.Add(word);
  else
    for (int i = 1; i <= levels; ++i)
      list.Add(word + QString::number(i));
}

} // namespace

const TClassInfo &TqlxCustomCrossView::StaticClassInfo() {
  using T = TqlxCustomCrossView;
  // Built on the first call and shared afterwards. Each Default belongs to the Property just
  // before it, so a new property must not be inserted between the two.
  static const TClassInfo info =
      TClassBuilder<T, TqlxView>("TqlxCustomCrossView")
          .Abstract()
          .Property("AddHeight", &T::AddHeight, &T::SetAddHeight)
          .Property("AddWidth", &T::AddWidth, &T::SetAddWidth)
          .Property("AllowDuplicates", &T::AllowDuplicates, &T::SetAllowDuplicates)
          .Default(true)
          .Property("AutoSize", &T::AutoSize, &T::SetAutoSize)
          .Default(true)
          .Property("Border", &T::Border, &T::SetBorder)
          .Default(true)
          .Property("CellLevels", &T::CellLevels, &T::SetCellLevels)
          .Default(1)
          .Property("Color", &T::Color, &T::SetColor)
          .TypeName("TColor")
          .Property("ColumnLevels", &T::ColumnLevels, &T::SetColumnLevels)
          .Default(1)
          .Property("DefHeight", &T::DefHeight, &T::SetDefHeight)
          .Default(0)
          .Property("DownThenAcross", &T::DownThenAcross, &T::SetDownThenAcross)
          .Property("Frame", &T::Frame, &T::SetFrame)
          .Property("GapX", &T::GapX, &T::SetGapX)
          .Default(3)
          .Property("GapY", &T::GapY, &T::SetGapY)
          .Default(3)
          .Property("JoinEqualCells", &T::JoinEqualCells, &T::SetJoinEqualCells)
          .Default(false)
          .Property("KeepTogether", &T::KeepTogether, &T::SetKeepTogether)
          .Default(false)
          .Property("MaxWidth", &T::MaxWidth, &T::SetMaxWidth)
          .Default(200)
          .Property("MinWidth", &T::MinWidth, &T::SetMinWidth)
          .Default(0)
          .Property("NextCross", &T::NextCross, &T::SetNextCross)
          .Property("NextCrossGap", &T::NextCrossGap, &T::SetNextCrossGap)
          .Property("PlainCells", &T::PlainCells, &T::SetPlainCells)
          .Default(false)
          .Property("RepeatHeaders", &T::RepeatHeaders, &T::SetRepeatHeaders)
          .Default(true)
          .Property("RowLevels", &T::RowLevels, &T::SetRowLevels)
          .Default(1)
          .Property("ShowColumnHeader", &T::ShowColumnHeader, &T::SetShowColumnHeader)
          .Default(true)
          .Property("ShowColumnTotal", &T::ShowColumnTotal, &T::SetShowColumnTotal)
          .Default(true)
          .Property("ShowCorner", &T::ShowCorner, &T::SetShowCorner)
          .Default(true)
          .Property("ShowRowHeader", &T::ShowRowHeader, &T::SetShowRowHeader)
          .Default(true)
          .Property("ShowRowTotal", &T::ShowRowTotal, &T::SetShowRowTotal)
          .Default(true)
          .Property("ShowTitle", &T::ShowTitle, &T::SetShowTitle)
          .Default(true)
          .Property("SuppressNullRecords", &T::SuppressNullRecords, &T::SetSuppressNullRecords)
          .Default(true)
          .Event("OnCalcHeight", "TqlxCalcHeightEvent", &T::OnCalcHeight, &T::SetOnCalcHeight)
          .Event("OnCalcWidth", "TqlxCalcWidthEvent", &T::OnCalcWidth, &T::SetOnCalcWidth)
          .Event("OnPrintCell", "TqlxPrintCellEvent", &T::OnPrintCell, &T::SetOnPrintCell)
          .Event("OnPrintColumnHeader", "TqlxPrintHeaderEvent", &T::OnPrintColumnHeader, &T::SetOnPrintColumnHeader)
          .Event("OnPrintRowHeader", "TqlxPrintHeaderEvent", &T::OnPrintRowHeader, &T::SetOnPrintRowHeader);
  return info;
}

TqlxCustomCrossView::TqlxCustomCrossView(TComponent *owner)
    : TqlxView(owner), cellFields_(std::make_unique<TStringList>()), columnFields_(std::make_unique<TStringList>()),
      rowFields_(std::make_unique<TStringList>()) {
  Frame()->SetTyp(AllSides);
  SetColor(TColor(16777215));
  // The cross-tab is marked as a container, and sfPrepared is taken out of the style set it
  // inherits.
  TqlxComponentStyle style = ComponentStyle();
  style.Include(sfContainer);
  style.Exclude(sfPrepared);
  SetComponentStyle(style);
  // All 32 entries are filled, not just the first, so a level that is switched on later already
  // has a function and a sort order.
  cellFunctions_.fill(cfSum);
  columnSort_.fill(csoAscending);
  rowSort_.fill(csoAscending);
  TopUp(cornerMemos_, 3, InitCornerMemo);
  // The qualified calls run this class's setters; the overrides in TqlxCrossView cannot run yet,
  // which is why its constructor fills the field names again. With one level of each kind the cell
  // list needs (1 + 1) * 1 * (1 + 1) = 4 memos.
  TqlxCustomCrossView::SetCellLevels(1);
  TqlxCustomCrossView::SetColumnLevels(1);
  TqlxCustomCrossView::SetRowLevels(1);
  UpdateDotMatrixMode();
}

TqlxCustomCrossView::~TqlxCustomCrossView() = default;

// The memo is created without an owner, so the unique_ptr alone decides its lifetime. The class
// follows dotMatrixMode_ at the moment of the call.
std::unique_ptr<TqlxCustomMemoView> TqlxCustomCrossView::NewTemplateMemo() const {
  if (dotMatrixMode_)
    return std::make_unique<TqlxDMPMemoView>(nullptr);
  return std::make_unique<TqlxMemoView>(nullptr);
}

// Lists only grow. Lowering a level count leaves the surplus memos with their settings, and
// raising it again finds them in place. The initializer receives the position the new memo is
// about to take.
void TqlxCustomCrossView::TopUp(TqlxCrossMemoList &list, int count, void (*init)(TqlxCustomMemoView &, int)) {
  while (int(list.size()) < count) {
    std::unique_ptr<TqlxCustomMemoView> memo = NewTemplateMemo();
    init(*memo, int(list.size()));
    list.push_back(std::move(memo));
  }
}

// One memo per cell level for every pair of row and column total index, each counted from 0 to its
// level count. With 2 row levels, 1 column level and 2 cell levels that is 3 * 2 * 2 = 12.
// MeasureCell computes its index from the same layout, so both have to change together.
void TqlxCustomCrossView::TopUpCellMemos() {
  TopUp(cellMemos_, (rowLevels_ + 1) * cellLevels_ * (columnLevels_ + 1), InitCellMemo);
  // Cell headers hang under rows or columns depending on PlainCells, so the list is sized for the
  // deeper of the two.
  TopUp(cellHeaderMemos_, (std::max(rowLevels_, columnLevels_) + 1) * cellLevels_, InitCellHeaderMemo);
}

// Even with zero levels one level memo is kept. The totals follow the length of the memo list
// rather than the level count, so each level memo has a total memo at the same position.
void TqlxCustomCrossView::TopUpLevelMemos(TqlxCrossMemoList &memos, TqlxCrossMemoList &totals, int levels) {
  TopUp(memos, std::max(levels, 1), InitLevelMemo);
  TopUp(totals, int(memos.size()), InitTotalMemo);
}

// The count is clamped to 1..32 and never refused. The cell lists are topped up afterwards because
// their size depends on the stored value.
void TqlxCustomCrossView::SetCellLevels(int value) {
  cellLevels_ = ClampCellLevels(value);
  TopUpCellMemos();
}

void TqlxCustomCrossView::SetColumnLevels(int value) {
  columnLevels_ = ClampKeyLevels(value);
  TopUpLevelMemos(columnMemos_, columnTotalMemos_, columnLevels_);
  TopUpCellMemos();
}

void TqlxCustomCrossView::SetRowLevels(int value) {
  rowLevels_ = ClampKeyLevels(value);
  TopUpLevelMemos(rowMemos_, rowTotalMemos_, rowLevels_);
  // Three corner memos come before those that belong to row levels. With two row levels the list
  // holds at least five, and NameMemos makes the ones from index 3 on visible.
  TopUp(cornerMemos_, rowLevels_ + 3, InitCornerMemo);
  TopUpCellMemos();
}

// The index may name a level that is not in use yet, but one outside 0..31 throws.
TqlxCrossFunction TqlxCustomCrossView::CellFunctions(int index) const {
  CheckLevelIndex(index);
  return cellFunctions_[size_t(index)];
}

void TqlxCustomCrossView::SetCellFunctions(int index, TqlxCrossFunction value) {
  // Both checks come before the assignment, so a call that throws leaves the old function in
  // place.
  CheckLevelIndex(index);
  GetEnumInfo(TqlxCrossFunction()).CheckOrdinal(value);
  cellFunctions_[size_t(index)] = value;
}

TqlxCrossSortOrder TqlxCustomCrossView::ColumnSort(int index) const {
  CheckLevelIndex(index);
  return columnSort_[size_t(index)];
}

void TqlxCustomCrossView::SetColumnSort(int index, TqlxCrossSortOrder value) {
  CheckLevelIndex(index);
  GetEnumInfo(TqlxCrossSortOrder()).CheckOrdinal(value);
  columnSort_[size_t(index)] = value;
}

TqlxCrossSortOrder TqlxCustomCrossView::RowSort(int index) const {
  CheckLevelIndex(index);
  return rowSort_[size_t(index)];
}

void TqlxCustomCrossView::SetRowSort(int index, TqlxCrossSortOrder value) {
  CheckLevelIndex(index);
  GetEnumInfo(TqlxCrossSortOrder()).CheckOrdinal(value);
  rowSort_[size_t(index)] = value;
}

// The link does not own the other cross-tab. A free notification is requested so that Notification
// can clear the pointer when the target goes away, and the request to the previous target is
// withdrawn first.
void TqlxCustomCrossView::SetNextCross(TqlxCustomCrossView *value) {
  if (nextCross_ == value)
    return;
  if (nextCross_)
    nextCross_->RemoveFreeNotification(this);
  nextCross_ = value;
  if (nextCross_)
    nextCross_->FreeNotification(this);
}

void TqlxCustomCrossView::Notification(TComponent *component, TOperation operation) {
  TqlxView::Notification(component, operation);
  // Notifications arrive for other components too, so the pointer is cleared only when the removed
  // one is the link's target.
  if (operation == opRemove && component == nextCross_)
    nextCross_ = nullptr;
}

void TqlxCustomCrossView::SetParent(TqlxComponent *value) {
  TqlxView::SetParent(value);
  // The page is found through the parent, so the check has to follow the inherited call that sets
  // it.
  UpdateDotMatrixMode();
}

void TqlxCustomCrossView::Loaded() {
  TqlxView::Loaded();
  // Checked again after loading, when the page may be known for the first time.
  UpdateDotMatrixMode();
}

// Switches one way only: a cross-tab moved from a dot-matrix page to a normal page keeps its
// dot-matrix memos.
void TqlxCustomCrossView::UpdateDotMatrixMode() {
  if (!dotMatrixMode_ && dynamic_cast<TqlxDMPPage *>(Page()))
    SetDotMatrixMode(true);
}

void TqlxCustomCrossView::SetDotMatrixMode(bool value) {
  // The gaps are cleared before the test for an unchanged mode, so a repeated call with true still
  // resets them.
  if (value) {
    gapX_ = 0;
    gapY_ = 0;
  }
  if (dotMatrixMode_ == value)
    return;
  // The flag must change before the loop, because NewTemplateMemo reads it to choose the class of
  // the replacements.
  dotMatrixMode_ = value;
  // The template memos change class with their settings (and inner objects) kept.
  for (TqlxCrossMemoList *list :
       {&cellMemos_, &cellHeaderMemos_, &columnMemos_, &columnTotalMemos_, &cornerMemos_, &rowMemos_, &rowTotalMemos_})
    for (std::unique_ptr<TqlxCustomMemoView> &memo : *list) {
      std::unique_ptr<TqlxCustomMemoView> replacement = NewTemplateMemo();
      // The settings are copied while the old memo still exists; the move on the next line
      // destroys it, and pointers to it taken earlier become invalid.
      replacement->AssignWithChildren(memo.get());
      memo = std::move(replacement);
    }
  // Header nodes of a built matrix refer to the template memos just replaced, so the matrix cannot
  // outlive them. Values already collected are dropped with it.
  matrix_.reset();
}

// --- Printing --------------------------------------------------------------

void TqlxCustomCrossView::PrepareForReport() {
  TqlxView::PrepareForReport();
  // Names are given and registered before printing so that script code can refer to each template
  // memo by name.
  NameMemos(true);
}

void TqlxCustomCrossView::SaveForPrint() {
  TqlxView::SaveForPrint();
  EndBeside = {};
  // When clearing is off, the existing matrix is kept with the values already added. In that case
  // somebody must have called BeginMatrix, or FetchData finds nothing to print.
  if (clearBeforePrint_)
    BeginMatrix();
}

// Runs the whole job in order: fill from the source, complete the matrix, print the slices. Each
// step relies on the one before, since the printer works on a completed matrix.
void TqlxCustomCrossView::FetchData() {
  TqlxView::FetchData();
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  // Outside a running report, or without a matrix, nothing is filled or printed and no error is
  // raised.
  if (!report || !report->Engine() || !report->Engine()->Running() || !report->PreviewPages() || !matrix_)
    return;
  report->SetProgressMessage(qlxResources().Get(QStringLiteral("crFillMx")), false);
  // An invalid definition skips only the fill; the matrix is still completed and printed with
  // whatever it holds.
  if (IsDefinitionValid())
    FillFromSource();
  report->SetProgressMessage(qlxResources().Get(QStringLiteral("crBuildMx")), false);
  // Texts in a cell collect as lines, which do not add up: the error says
  // which cross-tab could not total them.
  NamingErrors(QStringLiteral("its cells cannot be totalled"), [this] { CompleteMatrix(); });
  // The printer is a temporary, so its slices and leaf lists last for this one call.
  TqlxCrossPrinter(*this, *report).PrintSlices();
}

// Puts the cross-tab's name and the failed step in front of the message, as in "Cross1: its cells
// cannot be totalled: ...". The error goes on as a plain Exception, so callers cannot tell its
// original class; errors not derived from Exception pass through unchanged.
void TqlxCustomCrossView::NamingErrors(const QString &what, const std::function<void()> &work) const {
  try {
    work();
  } catch (const Exception &e) {
    throw Exception(Name() + ": " + what + ": " + e.Message());
  }
}

// --- Matrix ----------------------------------------------------------------

void TqlxCustomCrossView::BeginMatrix() {
  // The old matrix is freed before the new one is built, so the two never take memory at the same
  // time, and a failing constructor leaves no matrix at all.
  matrix_.reset();
  matrix_ = std::make_unique<TqlxCrossMatrix>(*this);
}

void TqlxCustomCrossView::AddValue(const TqlxVariantArray &rows, const TqlxVariantArray &columns,
                                   const TqlxVariantArray &cells) {
  // The definition is checked before the matrix, so an invalid one throws even when no matrix
  // exists. With a valid definition and no matrix the values are silently ignored.
  if (!IsDefinitionValid())
    throw Exception(QStringLiteral("Cross-tab is not valid"));
  if (matrix_)
    matrix_->AddValue(rows, columns, cells);
}

void TqlxCustomCrossView::CompleteMatrix() {
  if (matrix_)
    matrix_->Complete();
}

// Counts keys, with total keys among them, and gives 0 while there is no matrix.
int TqlxCustomCrossView::ColCount() const { return matrix_ ? matrix_->Columns().Count() : 0; }

int TqlxCustomCrossView::RowCount() const { return matrix_ ? matrix_->Rows().Count() : 0; }

namespace {

// A marker at any level makes a total: the key (2020, @@@) counts as well as (@@@, @@@). An index
// out of range is simply not a total.
bool IsTotalKey(const TqlxIndexCollection &keys, int index) {
  if (index < 0 || index >= keys.Count())
    return false;
  const TqlxVariantArray &levels = keys.Item(index)->Indexes;
  return std::any_of(levels.begin(), levels.end(), [](const Variant &v) { return VarToStr(v) == TotalMarker; });
}

// The last key, and a grand total: its level 0 is the marker.
bool IsGrandTotalKey(const TqlxIndexCollection &keys, int index) {
  // The test index >= 0 matters for an empty collection: there Count() - 1 is -1, so index -1
  // would pass the first comparison and read a key that does not exist.
  return index == keys.Count() - 1 && index >= 0 && VarToStr(keys.Item(index)->Indexes[0]) == TotalMarker;
}

// Gives one array element per key level. An index out of range yields Null, so scripts can ask
// without checking the count.
Variant KeyValues(const TqlxIndexCollection &keys, int index) {
  if (index < 0 || index >= keys.Count())
    return Variant::Null();
  return VarArrayOf(keys.Item(index)->Indexes);
}

} // namespace

bool TqlxCustomCrossView::IsGrandTotalColumn(int index) const {
  return matrix_ && IsGrandTotalKey(matrix_->Columns(), index);
}

bool TqlxCustomCrossView::IsGrandTotalRow(int index) const {
  return matrix_ && IsGrandTotalKey(matrix_->Rows(), index);
}

bool TqlxCustomCrossView::IsTotalColumn(int index) const { return matrix_ && IsTotalKey(matrix_->Columns(), index); }

bool TqlxCustomCrossView::IsTotalRow(int index) const { return matrix_ && IsTotalKey(matrix_->Rows(), index); }

Variant TqlxCustomCrossView::ColumnValues(int index) const {
  return matrix_ ? KeyValues(matrix_->Columns(), index) : Variant::Null();
}

Variant TqlxCustomCrossView::RowValues(int index) const {
  return matrix_ ? KeyValues(matrix_->Rows(), index) : Variant::Null();
}

// Null stands for every kind of absence: no matrix, no cell chain at this crossing, or a level
// beyond the chain. MeasureCell relies on this and formats the result without testing it.
Variant TqlxCustomCrossView::GetCellValue(int rowIndex, int columnIndex, int level) const {
  const TqlxCrossCellChain *chain = matrix_ ? matrix_->Chain(rowIndex, columnIndex) : nullptr;
  if (!chain || level < 0 || size_t(level) >= chain->size())
    return Variant::Null();
  return (*chain)[size_t(level)].Value;
}

// --- Names -----------------------------------------------------------------

void TqlxCustomCrossView::NameMemos(bool addToScript) {
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  // The script pointer stays null when registration is not wanted or there is no report; the memos
  // are then named without being registered.
  TvnScript *script = addToScript && report ? &report->Script() : nullptr;
  const QString stem = Name();
  auto name = [&](TqlxCustomMemoView &memo, const QString &memoName) {
    memo.SetGapX(gapX_);
    memo.SetGapY(gapY_);
    memo.SetName(memoName);
    if (script)
      script->AddObject(WideToSystem(memoName), &memo);
    for (TqlxComponent *inner : memo.AllObjects()) {
      if (inner == &memo)
        continue;
      // The name is built from the object's tag, as in "Cross1Object5". Inner objects therefore
      // need distinct tags across all template memos of the cross-tab, or their names collide.
      const QString innerName = stem + QStringLiteral("Object") + QString::number(inner->Tag());
      inner->SetName(innerName);
      if (script)
        script->AddObject(WideToSystem(innerName), inner);
    }
  };
  // A negative visibleFrom leaves visibility alone; otherwise memos from that position on are made
  // visible. Passing true for allowExpressions changes nothing, while false switches expressions
  // off.
  auto nameList = [&](TqlxCrossMemoList &list, const QString &word, int visibleFrom, bool allowExpressions) {
    for (size_t i = 0; i < list.size(); ++i) {
      TqlxCustomMemoView &memo = *list[i];
      if (visibleFrom >= 0 && int(i) >= visibleFrom)
        memo.SetVisible(true);
      if (!allowExpressions)
        memo.SetAllowExpressions(false);
      // Names count from zero within each list, as in "Cross1Cell0" and "Cross1Cell1", so a script
      // name stays tied to a list position.
      name(memo, stem + word + QString::number(i));
    }
  };
  nameList(cellHeaderMemos_, QStringLiteral("CellHeader"), 0, true);
  nameList(cellMemos_, QStringLiteral("Cell"), -1, true);
  nameList(columnMemos_, QStringLiteral("Column"), 0, true);
  // Total memos keep the visibility they were given, as the cell memos do, but lose expressions,
  // which InitTotalMemo left untouched.
  nameList(columnTotalMemos_, QStringLiteral("ColumnTotal"), -1, false);
  nameList(rowMemos_, QStringLiteral("Row"), 0, true);
  nameList(rowTotalMemos_, QStringLiteral("RowTotal"), -1, false);
  // The first three corner memos keep their own visibility; only those for the row levels are
  // forced visible.
  nameList(cornerMemos_, QStringLiteral("Corner"), 3, true);
}

// --- TqlxCrossView -----------------------------------------------------------

const TClassInfo &TqlxCrossView::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCrossView, TqlxCustomCrossView>("TqlxCrossView");
  return info;
}

TqlxCrossView::TqlxCrossView(TComponent *owner) : TqlxCustomCrossView(owner) {
  // The base constructor ran the base setters, which do not touch the field lists, so the names
  // for the starting levels are filled in here.
  FillLevelNames(*CellFields(), QStringLiteral("Cell"), CellLevels());
  FillLevelNames(*ColumnFields(), QStringLiteral("Column"), ColumnLevels());
  FillLevelNames(*RowFields(), QStringLiteral("Row"), RowLevels());
}

void TqlxCrossView::SetCellLevels(int value) {
  TqlxCustomCrossView::SetCellLevels(value);
  // The names follow the stored count and not the argument: SetCellLevels(0) is clamped to 1 and
  // gives the single name "Cell".
  FillLevelNames(*CellFields(), QStringLiteral("Cell"), CellLevels());
}

void TqlxCrossView::SetColumnLevels(int value) {
  TqlxCustomCrossView::SetColumnLevels(value);
  FillLevelNames(*ColumnFields(), QStringLiteral("Column"), ColumnLevels());
}

void TqlxCrossView::SetRowLevels(int value) {
  TqlxCustomCrossView::SetRowLevels(value);
  FillLevelNames(*RowFields(), QStringLiteral("Row"), RowLevels());
}

// The setters already clamp the counts into these ranges. Zero row or column levels are valid;
// zero cell levels are not.
bool TqlxCrossView::IsDefinitionValid() const { return CellLevels() >= 1 && RowLevels() >= 0 && ColumnLevels() >= 0; }

QString TqlxCrossView::ClassDescription() const { return qlxResources().Get(QStringLiteral("obCross")); }

// --- TqlxDBCrossView ---------------------------------------------------------

const TClassInfo &TqlxDBCrossView::StaticClassInfo() {
  using T = TqlxDBCrossView;
  // Only the data-set kind publishes the field lists. In TqlxCrossView they hold generated names
  // that follow the level counts.
  static const TClassInfo info = TClassBuilder<T, TqlxCustomCrossView>("TqlxDBCrossView")
                                     .Property("CellFields", &T::CellFields, &T::SetCellFields)
                                     .Property("ColumnFields", &T::ColumnFields, &T::SetColumnFields)
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("RowFields", &T::RowFields, &T::SetRowFields);
  return info;
}

// The field lists start empty while each level count is 1, so a new object is not valid until its
// fields are set.
TqlxDBCrossView::TqlxDBCrossView(TComponent *owner) : TqlxCustomCrossView(owner) {}

// Every level needs exactly one field line. FillFromSource uses the data set without a null test
// of its own and relies on this check, which FetchData makes first.
bool TqlxDBCrossView::IsDefinitionValid() const {
  return DataSet() && CellLevels() > 0 && RowFields()->Count() == RowLevels() &&
         ColumnFields()->Count() == ColumnLevels() && CellFields()->Count() == CellLevels();
}

QString TqlxDBCrossView::ClassDescription() const { return qlxResources().Get(QStringLiteral("obDBCross")); }

void TqlxDBCrossView::FillFromSource() {
  TqlxDataSet *dataSet = DataSet();
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  dataSet->Open();
  TStringList fields;
  dataSet->GetFieldList(fields);
  // The case rule is set before sorting so that the sort order and the later lookups agree, and a
  // line matches its field whatever its letter case.
  fields.SetCaseSensitive(false);
  fields.SetSorted(true);
  // Each line is a field or an expression for every record: decided once.
  struct TLine {
    QString text;
    bool isField;
  };
  // Sorts the lines into fields and expressions before the first record, so the lookup in the
  // field list is not repeated for every row.
  auto linesOf = [&](const TStringList &list) {
    std::vector<TLine> lines;
    for (int i = 0; i < list.Count(); ++i)
      lines.push_back({list.Strings(i), fields.IndexOf(list.Strings(i)) >= 0});
    return lines;
  };
  const std::vector<TLine> rowLines = linesOf(*RowFields()), columnLines = linesOf(*ColumnFields()),
                           cellLines = linesOf(*CellFields());
  // A line that is no field is calculated by the report as an expression; without a report it
  // yields Null. One value is added per line even then, so the array keeps one entry per level as
  // AddValue expects.
  auto valuesOf = [&](const std::vector<TLine> &lines, TqlxVariantArray &values) {
    values.clear();
    for (const TLine &line : lines)
      values.push_back(line.isField ? dataSet->FieldValue(line.text)
                       : report     ? report->Calc(line.text)
                                    : Variant::Null());
  };
  // The three arrays live outside the loop, so their storage is reused from record to record.
  TqlxVariantArray rows, columns, cells;
  VisitEveryRow(*dataSet, [&] {
    valuesOf(rowLines, rows);
    valuesOf(columnLines, columns);
    valuesOf(cellLines, cells);
    // The wrapper covers only the adding; errors from reading a field or calculating an expression
    // above keep their own message.
    NamingErrors(QStringLiteral("the values of a record cannot be added"), [&] { AddValue(rows, columns, cells); });
  });
}
