#pragma once

/// What the 3D view edits, as chosen on the edit mode tool bar. The value is
/// also the index of the mode's page in the inspector.
enum class EditMode
{
    View = 0,
    Terrain = 1,
    Node = 2,
    Road = 3,
    Cell = 4,
};
