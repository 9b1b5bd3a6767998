// Modify All: one field of every record of a data set set to one value, the
// data set action behind the "Modify All" button of a record toolbar.
#pragma once

class QString;
class TDataSet;

// The data set is open, in browse state, can be modified and has records.
bool CanModifyAllRecords(const TDataSet *dataSet);

// Sets the field in every record, in the data set's order, through the field's
// own text conversion (an empty text makes a field that holds no text null),
// and returns how many records were changed. Records that a sort index or a
// filter moves on the way are each changed once. A value or post a record
// refuses raises: that record is left as it was (nothing stays in editing),
// the records before it keep the new value. The cursor comes back to the
// record it was on.
int ModifyAllRecords(TDataSet &dataSet, const QString &fieldName, const QString &text);
