/*
 * Turns the PNGs of one folder into a single sheet and a JSON index of where each one landed.
 * PackFolder reads the pictures in path order, has Arrange place their sizes, copies the pixels to
 * those places, then writes the sheet and the index. Placements come back in input order, so
 * picture i and placement i belong together throughout. The first failure ends the run before the
 * next step starts.
 */
#include "engine/render/AtlasPacker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ImageWriter.h"

namespace {
struct Picture {
    std::string name;
    std::shared_ptr<Texture> texture;
};

bool IsPng(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

bool ReadPictures(const std::filesystem::path& folder, std::vector<Picture>& pictures) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && IsPng(entry.path())) files.push_back(entry.path());
    if (error) {
        Log::Error("Atlas not packed: cannot list " + folder.string());
        return false;
    }
    // Directory order is unspecified; sorting makes the same folder give the same sheet.
    std::sort(files.begin(), files.end());
    std::set<std::string> names;
    for (const auto& file : files) {
        std::string name = file.stem().string();
        // The stem becomes the sprite's key in the index, where a second one would replace the
        // first: hero.png and hero.PNG clash here.
        if (!names.insert(name).second) {
            Log::Error("Atlas not packed: two pictures named " + name);
            return false;
        }
        auto texture = ImageDecoder::DecodeFile(file);
        if (!texture) return false;
        pictures.push_back({std::move(name), std::move(texture)});
    }
    if (pictures.empty()) {
        Log::Error("Atlas not packed: no PNG in " + folder.string());
        return false;
    }
    return true;
}

// Goes row by row, since the sheet's rows are longer than the picture's. At {2, 44} on a sheet 34
// wide, row 0 starts at byte (44 * 34 + 2) * 4 = 5992. The caller must pass a place where the
// whole picture fits, as Arrange gives.
void CopyInto(Texture& sheet, const Texture& picture, AtlasPacker::Placement at) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(sheet.rgba.data() + (static_cast<std::size_t>(at.y + y) * sheet.width + at.x) * 4,
                    picture.rgba.data() + y * rowBytes, rowBytes);
}

bool WriteIndex(const std::filesystem::path& file, const nlohmann::json& index) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << index.dump(2) << '\n';
    // Closing flushes the buffer, so a failure on the last bytes shows in the stream's state
    // before it is tested.
    out.close();
    if (!out) Log::Error("Atlas not packed: cannot write " + file.string());
    return static_cast<bool>(out);
}
}  // namespace

// Sizes 10x20 and 30x40 have a padded area of 1608, so shelves are 43 wide. The taller goes first,
// at {2, 2}; the other would reach 46, so it opens a new shelf at {2, 44}, and the sheet ends up
// 34x66.
AtlasPacker::Layout AtlasPacker::Arrange(const std::vector<Size>& sizes) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not sizes, so each placement can go back to its input slot; equal heights
    // keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a].height > sizes[b].height; });

    long long area = 0;
    int widest = 0;
    for (const Size& size : sizes) {
        area += static_cast<long long>(size.width + padding) * (size.height + padding);
        widest = std::max(widest, size.width);
    }
    // The square root aims at a square sheet; the widest picture plus both gaps is the lower
    // limit, so each picture fits on a shelf.
    const int shelfWidth =
        std::max(widest + 2 * padding, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))) + padding);

    Layout layout;
    layout.placements.resize(sizes.size());
    int x = padding, y = padding, shelfHeight = 0;
    for (std::size_t index : order) {
        const Size& size = sizes[index];
        // The first picture on a shelf never wraps, which would leave an empty shelf behind.
        if (x > padding && x + size.width + padding > shelfWidth) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        layout.placements[index] = {x, y};
        x += size.width + padding;
        shelfHeight = std::max(shelfHeight, size.height);
        layout.sheetWidth = std::max(layout.sheetWidth, x);
    }
    layout.sheetHeight = y + shelfHeight + padding;
    return layout;
}

bool AtlasPacker::PackFolder(const std::filesystem::path& folder, const std::filesystem::path& outputBase,
                             bool separate) {
    std::vector<Picture> pictures;
    if (!ReadPictures(folder, pictures)) return false;

    std::vector<Size> sizes;
    for (const Picture& picture : pictures) sizes.push_back({picture.texture->width, picture.texture->height});
    const Layout layout = Arrange(sizes);
    // Checked before the sheet is allocated, with the product taken in 64 bits so it cannot
    // overflow.
    if (static_cast<std::uint32_t>(layout.sheetWidth) > ImageDecoder::maxSide ||
        static_cast<std::uint32_t>(layout.sheetHeight) > ImageDecoder::maxSide ||
        static_cast<std::uint64_t>(layout.sheetWidth) * layout.sheetHeight > ImageDecoder::maxPixels) {
        Log::Error("Atlas not packed: the sheet would be " + std::to_string(layout.sheetWidth) + "x" +
                   std::to_string(layout.sheetHeight) + ", too large to load");
        return false;
    }

    Texture sheet(layout.sheetWidth, layout.sheetHeight);
    nlohmann::json sprites = nlohmann::json::object();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Texture& picture = *pictures[i].texture;
        const Placement at = layout.placements[i];
        CopyInto(sheet, picture, at);
        sprites[pictures[i].name] = {{"x", at.x}, {"y", at.y}, {"w", picture.width}, {"h", picture.height}};
    }

    std::filesystem::path sheetFile = outputBase;
    sheetFile += ".png";
    std::filesystem::path indexFile = outputBase;
    indexFile += ".json";
    if (!ImageWriter::SavePNG(sheet, sheetFile)) return false;
    nlohmann::json index = {{"image", sheetFile.filename().string()}, {"sprites", sprites}};
    if (separate) index["separate"] = true;
    // The index goes last, so a sheet that fails to save gets no new index naming it.
    if (!WriteIndex(indexFile, index)) return false;
    Log::Info("Packed " + std::to_string(pictures.size()) + " pictures into " + sheetFile.string());
    return true;
}
