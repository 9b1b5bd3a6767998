// Horizontal and vertical alignment of text in text objects and the renderer.
#pragma once

enum TqlxHAlign { haLeft, haRight, haCenter, haBlock };
enum TqlxVAlign { vaTop, vaBottom, vaCenter };
