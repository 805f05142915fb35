#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/Sprite.h"

// One sheet picture with named regions, described by a JSON index
//   { "image": "Lobby.png", "sprites": { "cloud": {"x":0,"y":0,"w":64,"h":32}, ... } }
// `Resources::Load<SpriteAtlas>("Atlas/Lobby")` reads "Atlas/Lobby.json" and
// the sheet named by "image" in the same folder. All sprites share the sheet,
// unless the index says `"separate": true` (a sheet of pictures shown one or
// a few at a time, such as the word pictures): each sprite is then decoded
// and uploaded on its own, so a screen holds only the pictures it shows.
class SpriteAtlas {
public:
    static std::shared_ptr<SpriteAtlas> LoadResource(const std::string& path);

    // Null when the atlas has no sprite of that name, with an error line
    // naming it the first time it is asked for. Safe on any thread.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    // Sprite names in sorted order.
    std::vector<std::string> Names() const;

private:
    std::string path;  // the resource path it was loaded by
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    mutable std::mutex missingMutex;
    mutable std::set<std::string> missingReported;
};
