// Registers the component editors of the built-in objects, bands and the
// report page, after the objects themselves.
#pragma once

void RegisterBuiltinComponentEditors();
