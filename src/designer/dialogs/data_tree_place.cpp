/*
 * Keeps the places in one function-local static map, whose references stay valid as entries are
 * added.
 */
#include "designer/dialogs/data_tree_place.h"

#include <map>

TqlxDataTreePlace &RememberedDataTreePlace(const QString &dialogClass) {
  static std::map<QString, TqlxDataTreePlace> places;
  return places[dialogClass];
}
