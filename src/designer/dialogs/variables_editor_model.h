// The decisions of the variables editor: a private copy of the report's
// variables (categories are items whose name starts with a blank, their
// variables the items after them) that the dialog edits as a tree, as a list
// of lines, or through a dictionary file, and copies back only on OK.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TqlxReport;
class TqlxVariables;

class TqlxVariablesEditorModel {
public:
  // A category node with its variables; a first group with an empty name
  // holds the variables before any category, shown directly under the root.
  struct Group {
    QString Category;
    QStringList Variables;
  };

  explicit TqlxVariablesEditorModel(TqlxReport &report);
  ~TqlxVariablesEditorModel();

  TqlxVariables &Variables() { return *variables_; }
  std::vector<Group> Tree() const;
  bool HasCategories() const;
  // "Variables", or "(no variables defined)" for an empty list.
  QString RootText() const;

  // Appends " New Category" with the smallest free number (the first category
  // goes in front, over the variables listed without one); its display name.
  QString AddCategory();
  // Adds "New Variable" with the smallest free number and an empty expression
  // at the end of category (empty: the last category, or the end of a list
  // without categories); its name, or empty when the list is empty.
  QString AddVariable(const QString &category);
  // Renames a category or variable; false (the name kept) when another item
  // already has the new name, or when it is blank or has blanks around it (a
  // category of no name drops out of the tree, and a leading blank is what
  // marks a category in the list).
  bool Rename(const QString &oldName, const QString &newName, bool category);
  // Removes a category with its variables, or a variable.
  void Remove(const QString &name, bool category);

  QString Expression(const QString &variable) const;
  void SetExpression(const QString &variable, const QString &expression);

  // Every item as a line: categories by name, variables after one blank.
  QStringList ListLines() const;
  // Rebuilds the list from lines (blank lines skipped, indented lines are
  // variables, blanks around names dropped); names that existed
  // keep their expressions. Empty on success, else why (a name twice), the
  // list then unchanged.
  QString ApplyList(const QStringList &lines);

  // Replaces the list by the file's; a file that cannot be read or is no
  // variables dictionary raises Exception and leaves the list as it was.
  void Load(const QString &fileName);
  // Writes the list to fileName, with ".qd3" added to a bare name so that the
  // file shows up in the dictionary filter; the name written.
  QString Save(const QString &fileName);
  // OK: the report's variables take a copy of the list.
  void Apply();

private:
  QString UniqueName(const QString &base) const;

  TqlxReport &report_;
  std::unique_ptr<TqlxVariables> variables_;
};
