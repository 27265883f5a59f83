#pragma once

// Stacking order of the table scene, from the back.
namespace TableLayers {
constexpr qreal Felt = 0;
constexpr qreal HoleCards = 1;
constexpr qreal BoardCards = 1;
constexpr qreal Boxes = 2;
constexpr qreal Chips = 3;
constexpr qreal DealerButton = 3;
constexpr qreal Texts = 3;
constexpr qreal MovingChips = 4;
constexpr qreal Controls = 5;
} // namespace TableLayers
