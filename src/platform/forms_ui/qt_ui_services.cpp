// Message boxes, dialogs, clipboard and the event pump through Qt Widgets.
#include "platform/forms_ui/qt_ui_services.h"

#include "platform/forms/forms.h"
#include "platform/forms_ui/font_choice.h"
#include "platform/forms_ui/print_choice_dialog.h"
#include "platform/forms_ui/progress_window.h"
#include "platform/forms_ui/qt_control_host.h"
#include "platform/graphics/graphics_objects.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QColorDialog>
#include <QFileDialog>
#include <algorithm>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>

namespace {

// Serves the program's requests for message boxes, dialogs, clipboard access and modal forms with
// Qt Widgets, using the active window as parent of the dialogs. Message box flags are split into a
// button part and an icon part, and the button pressed is mapped back to an ID code. The input,
// password, colour, font and print queries change the caller's value only after confirmation. File
// dialogs translate the filter text with QtFileFilter and count filters from 1. ShowModal runs its
// own event loop, which the form ends through a hook.
QMessageBox::StandardButtons ButtonsFor(unsigned flags) {
  switch (flags & 0xF) {
  case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
  case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  case MB_YESNOCANCELALL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll;
  case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
  case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
  default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon IconFor(unsigned flags) {
  // The icon sits in bits 4 to 7, apart from the buttons in bits 0 to 3, so MB_OK | MB_ICONERROR
  // gives an Ok button with the critical icon.
  switch (flags & 0xF0) {
  case MB_ICONERROR: return QMessageBox::Critical;
  case MB_ICONQUESTION: return QMessageBox::Question;
  case MB_ICONWARNING: return QMessageBox::Warning;
  case MB_ICONINFORMATION: return QMessageBox::Information;
  default: return QMessageBox::NoIcon;
  }
}

int ResultOf(int button) {
  switch (button) {
  case QMessageBox::Ok: return IDOK;
  case QMessageBox::Cancel: return IDCANCEL;
  case QMessageBox::Abort: return IDABORT;
  case QMessageBox::Retry: return IDRETRY;
  case QMessageBox::Ignore: return IDIGNORE;
  case QMessageBox::Yes: return IDYES;
  case QMessageBox::No: return IDNO;
  case QMessageBox::YesToAll: return IDALL;
  // Any other value counts as a cancel, so callers never receive a Qt button code.
  default: return IDCANCEL;
  }
}

} // namespace

int TQtUIServices::MessageBox(const QString &text, const QString &caption, unsigned flags) {
  QMessageBox box(IconFor(flags), caption, text, ButtonsFor(flags), QApplication::activeWindow());
  return ResultOf(box.exec());
}

bool TQtUIServices::InputQuery(const QString &caption, const QString &prompt, QString &value) {
  bool accepted = false;
  QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal,
                                       value, &accepted);
  // After a cancel getText returns an empty string, which must not replace the caller's value.
  if (accepted)
    value = text;
  return accepted;
}

std::unique_ptr<QDialog> CreatePasswordDialog(QWidget *parent, const TPasswordRequest &request) {
  constexpr int kWidth = 252, kHeight = 92;
  auto dialog = std::make_unique<QDialog>(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  dialog->setWindowTitle(request.caption);
  dialog->setFixedSize(kWidth, kHeight);
  // Positions below are for left-to-right; mirrored, the Ok button at 88 with width 75 lands at
  // 252 - 88 - 75 = 89 and Cancel at 9.
  const bool mirrored = QApplication::layoutDirection() == Qt::RightToLeft;
  auto place = [&](QWidget *w, int x, int y, int width, int height) {
    w->setGeometry(mirrored ? kWidth - x - width : x, y, width, height);
  };
  auto *image = new QLabel(dialog.get());
  image->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
  image->setAlignment(Qt::AlignCenter);
  place(image, 8, 8, 72, 76);
  auto *label = new QLabel(request.prompt, dialog.get());
  label->setObjectName("PasswordL");
  place(label, 88, 8, 157, 17);
  auto *edit = new QLineEdit(dialog.get());
  edit->setObjectName("PasswordE");
  edit->setEchoMode(QLineEdit::Password);
  place(edit, 88, 28, 157, 21);
  auto *ok = new QPushButton(request.okCaption, dialog.get());
  ok->setObjectName("OkB");
  // Enter in the edit presses the default button and so confirms.
  ok->setDefault(true);
  place(ok, 88, 60, 75, 25);
  auto *cancel = new QPushButton(request.cancelCaption, dialog.get());
  cancel->setObjectName("CancelB");
  place(cancel, 168, 60, 75, 25);
  QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
  if (QScreen *screen = QApplication::primaryScreen())
    dialog->move(screen->availableGeometry().center() - dialog->rect().center());
  edit->setFocus();
  return dialog;
}

bool TQtUIServices::PasswordQuery(const TPasswordRequest &request, QString &value) {
  auto dialog = CreatePasswordDialog(QApplication::activeWindow(), request);
  if (dialog->exec() != QDialog::Accepted)
    return false;
  // The edit is reached by its object name, the only link to CreatePasswordDialog: the name must
  // stay the same in both places, or findChild returns null.
  value = dialog->findChild<QLineEdit *>("PasswordE")->text();
  return true;
}

QString QtFileFilter(const QString &filter) {
  QStringList parts = filter.split('|');
  QStringList entries;
  // Parts are taken in pairs of description and patterns; a last part without a partner, such as
  // the empty one after a closing '|', is dropped. An empty filter gives an empty result.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    const QString shown = QString("(%1)").arg(patterns);
    // Most filter texts already show their patterns ("Report (*.qx3)|*.qx3"); Qt reads the patterns from the
    // last parentheses, so such a description keeps them once (space-separated, as Qt splits them).
    const QString description = parts[i].trimmed();
    // Replacing ';' by a space keeps the length, so chopping by shown.size() is exact: "Images
    // (*.bmp;*.png)" becomes "Images (*.bmp *.png)", while a bare "All" with "*.*" becomes "All
    // (*.*)".
    if (QString(description).replace(';', ' ').endsWith(shown))
      entries << description.chopped(shown.size()) + shown;
    else
      entries << QString("%1 %2").arg(parts[i], shown);
  }
  return entries.join(";;");
}

bool TQtUIServices::ColorDialog(TColor &color) {
  const QColor chosen = QColorDialog::getColor(ColorToQColor(color), QApplication::activeWindow());
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!chosen.isValid())
    return false;
  color = QColorToColor(chosen);
  return true;
}

bool TQtUIServices::FontDialog(TFont &font) {
  QFont start(font.Name());
  // Qt accepts only point sizes above zero, so a smaller size starts the dialog at 1.
  start.setPointSize(std::max(1, font.Size()));
  start.setBold(font.Style().Contains(fsBold));
  start.setItalic(font.Style().Contains(fsItalic));
  start.setUnderline(font.Style().Contains(fsUnderline));
  start.setStrikeOut(font.Style().Contains(fsStrikeOut));
  const std::optional<TFontChoice> choice = ChooseFont(start, QApplication::activeWindow());
  if (!choice)
    return false;
  const QFont &chosen = choice->font;
  TFontStyles style;
  if (chosen.bold())
    style.Include(fsBold);
  if (chosen.italic())
    style.Include(fsItalic);
  if (chosen.underline())
    style.Include(fsUnderline);
  if (chosen.strikeOut())
    style.Include(fsStrikeOut);
  // Without a new choice of family the font keeps its stored name, even if Qt's font reports
  // another.
  if (choice->familyChanged)
    font.SetName(chosen.family());
  // A QFont sized in pixels reports a point size of -1; its pixel size is then stored as a
  // negative height, 13 pixels as -13.
  if (chosen.pointSize() > 0)
    font.SetSize(chosen.pointSize());
  else
    font.SetHeight(-chosen.pixelSize());
  font.SetStyle(style);
  return true;
}

bool TQtUIServices::PrintDialog(TPrintDialogRequest &request) {
  TPrintChoiceDialog dialog(QApplication::activeWindow(), request);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  request = dialog.Choices();
  return true;
}

QString TQtUIServices::FileDialog(const TFileDialogRequest &request) { return FileDialogWithFilter(request).fileName; }

TFileDialogChoice TQtUIServices::FileDialogWithFilter(const TFileDialogRequest &request) {
  // The file name is joined to the initial directory, unless it is an absolute path, which
  // QFileInfo keeps as it is.
  QString start = request.fileName.isEmpty()
                      ? request.initialDir
                      : QFileInfo(request.initialDir, request.fileName).filePath();
  QWidget *parent = QApplication::activeWindow();
  const QStringList filters = QtFileFilter(request.filter).split(";;");
  // filterIndex counts from 1; value() gives an empty string for an index outside the list, and no
  // filter is preselected then.
  QString selected = filters.value(request.filterIndex - 1);
  // A dialog object rather than the static helpers: only it takes a default suffix.
  QFileDialog dialog(parent, request.title, start, filters.join(";;"));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // When saving, Qt appends this suffix to a name typed without one.
  dialog.setDefaultSuffix(request.save ? request.defaultSuffix : QString());
  if (!selected.isEmpty())
    dialog.selectNameFilter(selected);
  TFileDialogChoice choice;
  if (dialog.exec() == QDialog::Accepted) {
    choice.fileName = dialog.selectedFiles().value(0);
    selected = dialog.selectedNameFilter();
  }
  // indexOf gives -1 for an unknown filter, which becomes 0 and is raised to 1. After a cancel,
  // selected still holds the requested filter, so its index comes back with an empty file name.
  choice.filterIndex = std::max(1, int(filters.indexOf(selected)) + 1);
  return choice;
}

// Handlers of waiting events, a click on Cancel for instance, run inside this call, so the
// caller's state may have changed when it returns.
void TQtUIServices::ProcessMessages() { QApplication::processEvents(); }

QString TQtUIServices::ClipboardText() { return QApplication::clipboard()->text(); }

void TQtUIServices::SetClipboardText(const QString &text) { QApplication::clipboard()->setText(text); }

bool TQtUIServices::OpenDocument(const QString &target) {
  // A target without a scheme is taken as a local file instead of being guessed to be a web
  // address.
  QUrl url = QUrl::fromUserInput(target, QString(), QUrl::AssumeLocalFile);
  return QDesktopServices::openUrl(url);
}

std::unique_ptr<IProgressView> TQtUIServices::CreateProgressView() {
  return std::make_unique<TProgressWindow>(QApplication::activeWindow());
}

std::unique_ptr<TParentForm> TQtUIServices::CreateControlHost() { return std::make_unique<TQtParentForm>(); }

int TQtUIServices::ShowModal(TForm &form) {
  // Turns null if the widget is deleted while the loop runs; the loop condition and TRestore both
  // test it.
  QPointer<QWidget> window = &form.Widget();
  // Must be set before the window is shown, as Qt does not apply a change of modality to a visible
  // window.
  window->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  form.SetModalEndHook([&loop] { loop.quit(); });
  struct TRestore {
    TForm &form;
    QPointer<QWidget> &window;
    // Runs on every way out, exceptions included. restore is declared after loop and so destroyed
    // before it, which clears the hook while the loop it refers to still exists.
    ~TRestore() {
      form.SetModalEndHook(nullptr);
      if (window) {
        window->hide();
        window->setWindowModality(Qt::NonModal);
      }
    }
  } restore{form, window};
  form.SetVisible(true);
  window->show();
  window->raise();
  window->activateWindow();
  // The form's modal result ends the loop once its close query agreed.
  while (window && form.ModalResult() == mrNone)
    loop.exec();
  // The result is taken before TRestore hides the window.
  return form.ModalResult();
}
