// How a control is aligned in its parent and which edges of the parent it keeps its distance
// to when the parent is resized.
#pragma once

enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient,
    alCustom
};

enum TAnchorKind
{
    akLeft = 1,
    akTop = 2,
    akRight = 4,
    akBottom = 8
};
// A set of TAnchorKind values.
using TAnchors = int;
constexpr TAnchors DefaultAnchors = akLeft | akTop;
