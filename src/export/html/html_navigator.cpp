// The frameset of a navigated HTML export and its page navigator.
#include "export/export_file.h"
#include "export/html/html_export.h"
#include "export/html/html_text.h"
#include "export/line_sink.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QIODevice>
#include <QUrl>

namespace {

// Writes the outer page of a navigated export, with a navigator frame above a content frame, and
// the navigator page itself. The two work together in the browser: the outer page holds the
// current page number in qxCurPage, and the navigator's script reads and sets it through parent
// and loads pages into mainFrame. Variable and frame names therefore have to agree between both
// methods, and so do the file name prefixes. Button captions come from the resources and are
// escaped before they enter the markup.
QByteArray Caption(const char *key) { return HtmlText(qlxResources().Get(QString::fromLatin1(key))); }

} // namespace

void TqlxHTMLExport::WriteFrameset(const QString &fileName) {
  // Either the parts lie beside the frameset and share a name prefix, or they lie in a folder of
  // their own: for the export name "sales" that gives "sales.nav.html" or "sales.files/nav.html".
  const QString prefix = picsInSameFolder_ ? ExportName() + QLatin1Char('.') : ExportName() + QStringLiteral(".files/");
  // The slash is exempt from percent-encoding because it separates folder and file; "my
  // list.files/" becomes "my%20list.files/".
  const QByteArray link = HtmlText(QString::fromUtf8(QUrl::toPercentEncoding(prefix, "/")));
  Guarded([&] {
    SaveExportFile(fileName, [&](QIODevice &out) {
      TqlxLineSink sink(out);
      sink.Line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                "\"http://www.w3.org/TR/html4/frameset.dtd\">");
      sink.Line("<html><head>");
      sink.Line("<title>" + HtmlText(Title()) + "</title>");
      sink.Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
      // Kept in the frameset, not in the navigator, so the number outlives a reload of either
      // frame.
      sink.Line("<script language=\"javascript\" type=\"text/javascript\"> var qxCurPage = 1;</script></head>");
      sink.Line("<frameset rows=\"32,*\" cols=\"*\">");
      sink.Line("<frame name=\"topFrame\" src=\"" + link + "nav.html\" noresize scrolling=\"no\">");
      sink.Line("<frame name=\"mainFrame\" src=\"" + link + (multipage_ ? "1.html" : "main.html") + "\">");
      sink.Line("</frameset>");
      sink.Line("</html>");
      sink.Flush();
    });
    // Reached only when SaveExportFile did not raise, so a file that failed is not listed as
    // written.
    writtenFiles_.append(fileName);
  });
}

void TqlxHTMLExport::WriteNavigator(const QString &fileName) {
  // UrlEncoded leaves just ASCII letters, digits and percent signs, so the name cannot end the
  // script string it is put into. Without a report it is empty.
  const QByteArray reportName = Report() ? UrlEncoded(Report()->FileName()) : QByteArray();
  // The prefix goes into a script string: percent-encoded it holds no quote or backslash.
  const QByteArray prefix =
      picsInSameFolder_ ? QUrl::toPercentEncoding(ExportName() + QLatin1Char('.')) : QByteArray();
  Guarded([&] {
    SaveExportFile(fileName, [&](QIODevice &out) {
      TqlxLineSink sink(out);
      sink.Line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
      sink.Line("<html><head>");
      sink.Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
      sink.Line("<meta name=Generator content=\"Quillax 4.0 https://quillax.example/designer\">");
      sink.Line("<title></title>");
      sink.Line("<style type=\"text/css\"><!--");
      sink.Line("body {font-family: Tahoma; font-size: 8px; font-weight: bold; text-align: center;}");
      sink.Line("input {text-align: center}");
      sink.Line(".nav {font: 9pt Tahoma; color: #283e66; font-weight: bold; text-decoration: none;}");
      sink.Line("--></style>");
      sink.Line("<script language=\"javascript\" type=\"text/javascript\">");
      // The page count is fixed here as a number in the script, so the pages have to be counted
      // before this method is called.
      sink.Line("var qxPgCnt = " + QByteArray::number(pageCounter_) + "; var qxRepName = \"" + reportName +
                "\"; var qxMultipage = " + (multipage_ ? "1" : "0") + "; var qxPrefix=\"" + prefix + "\";");
      // A typed page number arrives as text; the current page must stay a number.
      sink.Line("function DoPage(PgN) {");
      sink.Line(" PgN = parseInt(PgN, 10);");
      // Text that is no number becomes NaN and fails these comparisons. With 5 pages, "abc", "0"
      // and "7" all end in the else branch, which puts the current number back into the field.
      sink.Line(" if ((PgN > 0) && (PgN <= qxPgCnt) && (PgN != parent.qxCurPage)) {");
      sink.Line("  if (qxMultipage > 0) parent.mainFrame.location = qxPrefix + PgN + \".html\";");
      // All pages are in one file here, so page 3 is reached through the anchor "PageN3" in
      // main.html.
      sink.Line("  else parent.mainFrame.location = qxPrefix + \"main.html#PageN\" + PgN;");
      sink.Line("  UpdateNav(PgN);");
      sink.Line(" } else document.PgForm.PgEdit.value = parent.qxCurPage;");
      sink.Line("}");
      sink.Line("function UpdateNav(PgN) {");
      sink.Line(" parent.qxCurPage = PgN; document.PgForm.PgEdit.value = PgN;");
      // With a single page both conditions hold and all four buttons are disabled.
      sink.Line(" document.PgForm.bFirst.disabled = document.PgForm.bPrev.disabled = (PgN == 1);");
      sink.Line(" document.PgForm.bNext.disabled = document.PgForm.bLast.disabled = (PgN == qxPgCnt);");
      sink.Line("}");
      sink.Line("function RefreshRep() { parent.location = \"result?report=\" + qxRepName + \"&multipage=\" + "
                "qxMultipage; }");
      sink.Line("function PrintRep() { parent.mainFrame.focus(); parent.mainFrame.print(); }");
      sink.Line("</script></head>");
      sink.Line("<body bgcolor=\"#DDDDDD\" text=\"#000000\" leftmargin=\"0\" topmargin=\"4\" "
                "onload=\"UpdateNav(parent.qxCurPage)\">");
      // Enter in the number field submits the form; returning false keeps the browser from really
      // sending it, which would reload this frame.
      sink.Line("<form name=\"PgForm\" onsubmit=\"DoPage(document.PgForm.PgEdit.value); return false;\">");
      sink.Line("<table cellspacing=\"0\" align=\"left\" cellpadding=\"0\" border=\"0\" width=\"100%\"><tr>");
      // The action goes into a double-quoted attribute unescaped, so it must not contain a double
      // quote.
      auto button = [&](const char *name, const char *key, const QByteArray &action) {
        sink.Line(QByteArray("<td width=\"60\" align=\"center\"><button name=\"") + name +
                  "\" class=\"nav\" type=\"button\" style=\"width: 60px\" onclick=\"" + action + "\">" +
                  Caption(key) + "</button></td>");
      };
      button("bFirst", "HTMLNavFirst", "DoPage(1)");
      button("bPrev", "HTMLNavPrev", "DoPage(Math.max(parent.qxCurPage - 1, 1))");
      sink.Line("<td width=\"60\" align=\"center\"><input type=\"text\" class=\"nav\" name=\"PgEdit\" "
                "value=\"\" size=\"4\"></td>");
      button("bNext", "HTMLNavNext", "DoPage(parent.qxCurPage + 1)");
      button("bLast", "HTMLNavLast", "DoPage(qxPgCnt)");
      sink.Line("<td width=\"20\">&nbsp;</td>");
      sink.Line("<td align=\"right\">" + Caption("HTMLNavTotal") +
                ": <script language=\"javascript\" type=\"text/javascript\"> document.write(qxPgCnt);</script></td>");
      sink.Line("<td width=\"20\">&nbsp;</td>");
      sink.Line("</tr></table></form></body></html>");
      sink.Flush();
    });
    writtenFiles_.append(fileName);
  });
}
