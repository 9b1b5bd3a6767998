// The event types of the platform's controls and forms (click, mouse, keys,
// close, resize) as callbacks with the platform's signatures, and the values
// they carry: mouse buttons, shift states and close actions. By-reference
// arguments are ones the handler may change.
#pragma once

#include "platform/rtl/sets.h"

#include <QChar>
#include <cstdint>
#include <functional>

class TObject;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// What a form does after its OnClose handler: nothing, hide, free, minimise.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject *sender)>;
using TMouseEvent = std::function<void(TObject *sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject *sender, TShiftState shift, int x, int y)>;
// key: the virtual key code (VK_RETURN 13, "A" 65 ...); 0 means the key is consumed.
using TKeyEvent = std::function<void(TObject *sender, std::uint16_t &key, TShiftState shift)>;
// key: the typed character; character 0 means the key is consumed.
using TKeyPressEvent = std::function<void(TObject *sender, QChar &key)>;
using TCloseEvent = std::function<void(TObject *sender, TCloseAction &action)>;
using TCloseQueryEvent = std::function<void(TObject *sender, bool &canClose)>;
using TCanResizeEvent = std::function<void(TObject *sender, int &newWidth, int &newHeight, bool &resize)>;
