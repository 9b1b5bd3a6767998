// TQXIzvjestajLoader: fills a requirements model from a template file. The
// report's own data-set list gives the data sets; three regular-expression
// passes over the file's stored text give data-bound objects' data sets, the
// fields used inside FormatFloat calls (numbers) and every other field
// reference (text). The template is read silently: nothing asks the user.
#pragma once

#include "shell/requirements_model.h"

#include <QStringList>
#include <string_view>

class TQXIzvjestajLoader {
public:
  // Empties the model, then fills it from the template at path. A file that
  // cannot be read raises EFOpenError and leaves the model empty; so does an
  // exception of the template load, which is raised again.
  void Ucitaj(const QString &path, TQXIzvjestaj &model);
  // Adds every data-set field reference in text to the model with that kind.
  void DodajPolja(std::string_view text, std::uint8_t kind);
  // The error lines of the last template load (an unreadable, damaged or
  // encrypted template), for the caller to show.
  const QStringList &LoadErrors() const { return loadErrors_; }

  // The passes' patterns, exactly as they are applied.
  static constexpr const char *DataBoundPattern = R"re(DataSetName="(\w+)")re";
  static constexpr const char *NumberPattern = R"re(FormatFloat\('[0#.,]*',(.*)\))re";
  static constexpr const char *FieldPattern = R"re([^\w](\w+)\.&#34;([\w\. ]+)&#34;)re";

private:
  void ReadDataSetList(const std::string &text, const QString &path);

  TQXIzvjestaj *model_ = nullptr;
  QStringList loadErrors_;
};
