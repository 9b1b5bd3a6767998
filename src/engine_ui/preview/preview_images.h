// The preview button images of the string store as icons.
#pragma once

#include <QIcon>

// Image index of the preview button strip; an empty icon beyond the strip.
QIcon PreviewButtonIcon(int index);
