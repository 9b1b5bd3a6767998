// The template list of the new-item dialog: the files of the template folder
// with the template extension, or what the designer component's hook gives.
#pragma once

#include <QString>

class TStrings;

// Clears list and fills it with full file names. With a current designer
// component that has OnGetTemplateList, the hook fills it instead. An empty
// folder (or ".") means applicationFolder. The extension matches in any case;
// files come in the order the file system gives them.
void GetTemplateList(const QString &templateFolder, const QString &templateExtension,
                     const QString &applicationFolder, TStrings &list);
