#pragma once
#include <filesystem>
#include <vector>

// Packs a folder of PNGs into one sheet and the JSON index SpriteAtlas reads.
// Shelf packing, tallest pictures first, with a transparent gap around each
// so neighbours never bleed into one another when drawn scaled.
class AtlasPacker {
public:
    static constexpr int padding = 2;

    struct Size {
        int width = 0, height = 0;
    };
    struct Placement {
        int x = 0, y = 0;
    };
    struct Layout {
        int sheetWidth = 0, sheetHeight = 0;
        std::vector<Placement> placements;  // top-left corner of each picture, in input order
    };

    // Where each picture goes on a roughly square sheet.
    static Layout Arrange(const std::vector<Size>& sizes);
    // Writes `outputBase`.png and `outputBase`.json from every .png in `folder`
    // (not its subfolders); each sprite is named after its file. False, with
    // an error line in the log, when nothing could be packed or written.
    // `separate` marks the index for sprites decoded one by one (see SpriteAtlas).
    static bool PackFolder(const std::filesystem::path& folder, const std::filesystem::path& outputBase,
                           bool separate = false);
};
