// The memory of XML elements: a prepared report holds hundreds of thousands of
// them and a long build frees and makes them page after page. Taking them from
// blocks of their own and reusing freed places keeps that churn away from the
// general heap (whose free lists grow long and scattered with it) and keeps the
// elements of a page side by side. Blocks are kept for the life of the process.
#pragma once

#include <cstddef>

namespace qlx::xml {

// Memory for one element of size bytes (any other size comes from the heap).
void *AllocateElement(std::size_t size);
void FreeElement(void *place, std::size_t size) noexcept;

} // namespace qlx::xml
