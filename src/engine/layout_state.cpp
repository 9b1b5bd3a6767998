// Reading and writing layout records in the settings store.
#include "engine/layout_state.h"

#include "platform/rtl/ini_files.h"

namespace {
// The prefix keeps a form, a toolbar and a dock site of the same name in separate sections: "Main"
// becomes "Form4.Main", "ToolBar4.Main" or "Dock4.Main". Saving and restoring both build the
// section here, so a changed prefix leaves records already stored unread.
QString FormSection(const QString &name) { return "Form4." + name; }
QString ToolbarSection(const QString &name) { return "ToolBar4." + name; }
QString DockSection(const QString &name) { return "Dock4." + name; }
} // namespace

void qlxSaveFormState(TCustomIniFile &store, const QString &formClassName, const TqlxFormState &state) {
  const QString section = FormSection(formClassName);
  // An unplaced form removes its position keys, so that coordinates from an earlier save don't
  // come back; a later restore then falls back to the caller's Left and Top.
  if (state.Placed) {
    store.WriteInteger(section, "Left", state.Left);
    store.WriteInteger(section, "Top", state.Top);
  } else {
    store.DeleteKey(section, "Left");
    store.DeleteKey(section, "Top");
  }
  store.WriteInteger(section, "Width", state.Width);
  store.WriteInteger(section, "Height", state.Height);
  store.WriteBool(section, "Maximized", state.Maximized);
  store.WriteBool(section, "Visible", state.Visible);
  store.WriteString(section, "Dock4", state.Dock4);
}

namespace {
// Each field is its own default, so state must be filled in before the call; a missing key leaves
// that field as it was.
void ReadFormBounds(TCustomIniFile &store, const QString &section, TqlxFormState &state) {
  state.Width = store.ReadInteger(section, "Width", state.Width);
  state.Height = store.ReadInteger(section, "Height", state.Height);
  state.Top = store.ReadInteger(section, "Top", state.Top);
  state.Left = store.ReadInteger(section, "Left", state.Left);
}
} // namespace

// Works on a copy of current, which supplies what the store doesn't. For a designer window the
// stored Visible is ignored and current.Visible is kept.
TqlxFormState qlxRestoreFormState(TCustomIniFile &store, const QString &formClassName, const TqlxFormState &current,
                                  bool isDesignerWindow) {
  const QString section = FormSection(formClassName);
  TqlxFormState state = current;
  state.Maximized = store.ReadBool(section, "Maximized", false);
  // A maximized form keeps the bounds from current; its stored ones can still be fetched with
  // qlxRestoreFormBounds.
  if (!state.Maximized)
    ReadFormBounds(store, section, state);
  state.Dock4 = store.ReadString(section, "Dock4", QString());
  if (!isDesignerWindow)
    state.Visible = store.ReadBool(section, "Visible", true);
  return state;
}

// Reads the bounds whatever the stored Maximized flag says, and leaves the other fields as in
// current.
TqlxFormState qlxRestoreFormBounds(TCustomIniFile &store, const QString &formClassName, const TqlxFormState &current) {
  TqlxFormState state = current;
  ReadFormBounds(store, FormSection(formClassName), state);
  return state;
}

void qlxSaveToolbarState(TCustomIniFile &store, const QString &toolbarName, const TqlxToolbarState &state) {
  const QString section = ToolbarSection(toolbarName);
  store.WriteBool(section, "Float", state.Float);
  store.WriteBool(section, "Visible", state.Visible);
  store.WriteInteger(section, "Left", state.Left);
  store.WriteInteger(section, "Top", state.Top);
  store.WriteInteger(section, "Width", state.Width);
  store.WriteInteger(section, "Height", state.Height);
  // A floating toolbar doesn't touch the key, so the dock text of an earlier docked save stays in
  // the store.
  if (!state.Float && !state.Dock4.isEmpty())
    store.WriteString(section, "Dock4", state.Dock4);
}

TqlxToolbarState qlxRestoreToolbarState(TCustomIniFile &store, const QString &toolbarName,
                                        const TqlxToolbarState &current) {
  const QString section = ToolbarSection(toolbarName);
  TqlxToolbarState state = current;
  state.Left = store.ReadInteger(section, "Left", current.Left);
  state.Top = store.ReadInteger(section, "Top", current.Top);
  state.Width = store.ReadInteger(section, "Width", current.Width);
  state.Height = store.ReadInteger(section, "Height", current.Height);
  // Must be read before the test below, which takes Dock4 from the store only for a docked
  // toolbar. Without a stored value the toolbar counts as docked.
  state.Float = store.ReadBool(section, "Float", false);
  if (!state.Float)
    state.Dock4 = store.ReadString(section, "Dock4", current.Dock4);
  // With no record the toolbar is shown, even if current.Visible is false.
  state.Visible = store.ReadBool(section, "Visible", true);
  return state;
}

void qlxSaveDockState(TCustomIniFile &store, const QString &dockSiteName, const TqlxDockState &state) {
  const QString section = DockSection(dockSiteName);
  store.WriteString(section, "Data2005", state.Data2005);
  store.WriteInteger(section, "Width", state.Width);
  store.WriteInteger(section, "Height", state.Height);
  store.WriteInteger(section, "Size", state.Size);
}

TqlxDockState qlxRestoreDockState(TCustomIniFile &store, const QString &dockSiteName, const TqlxDockState &current) {
  const QString section = DockSection(dockSiteName);
  TqlxDockState state = current;
  // Unlike Width and Height, missing dock data gives an empty string, not the value in current.
  state.Data2005 = store.ReadString(section, "Data2005", QString());
  state.Width = store.ReadInteger(section, "Width", current.Width);
  state.Height = store.ReadInteger(section, "Height", current.Height);
  // A missing Size gives 100, whatever current.Size holds.
  state.Size = store.ReadInteger(section, "Size", 100);
  return state;
}
