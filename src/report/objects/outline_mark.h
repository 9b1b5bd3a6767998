// A place in the outline where items go on being added: the children of an
// item from a position on. Unlike the last item as a mark it also stands for
// the start of an item that has no children yet.
#pragma once

class TqlxXMLItem;

struct TqlxOutlineMark {
  TqlxXMLItem *level = nullptr; // none: nothing was marked
  int count = 0;                // the children level had at the mark
};
