// Draw order: the selected entities move within the model list, whose order
// is the order of drawing (later entities are drawn over earlier ones).
//
// Each move is one undoable command (the list's order is recorded first);
// a move that changes nothing records nothing but still redraws. An entity
// that a move to the front or back has placed carries the selected value 3
// until the selection next changes, so the same move again leaves it.
#pragma once

#include <cstdint>

class EntData;

// Modes of order_Apply.
inline constexpr int16_t ORDER_FORWARD = 1;
inline constexpr int16_t ORDER_TO_FRONT = 2;
inline constexpr int16_t ORDER_BACKWARD = 3;
inline constexpr int16_t ORDER_TO_BACK = 4;
// The selected byte of an entity the draw order has placed.
inline constexpr uint8_t ORDER_PLACED = 3;

// Nothing selected: the status message 696 and nothing else; else order_Apply.
void order_Command(int16_t mode);
// 1 the first selected entity one step forward, 2 every selected entity (in
// their order) to the front, 3 the first one step back, 4 every selected
// entity to the back (in the reverse of their order); then the redraw.
void order_Apply(int16_t mode);
// The Order menu's item (1 Bring to Front, 2 Send to Back, 3 Bring Forward,
// 4 Send Backward) as its mode of order_Apply; 0 for any other item.
int16_t order_ModeOfItem(int16_t item);

// One entity's move within the model list; nothing when the list does not
// hold it or it is already there.
void order_MoveToTail(EntData* entity);
void order_MoveToHead(EntData* entity);
void order_MoveBack(EntData* entity);
void order_MoveForward(EntData* entity);
