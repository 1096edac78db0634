// The layout parser: a field text and the catalogue document around it. A layout is
// refused with SceneDataError (or the parser's invalid_argument) or passes the checks and
// lays out a board whose every place is inside the grid.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "board/GenerateField.h"
#include "scene/SceneData.h"

using namespace hexmire;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The bytes as one layout's field text.
    FieldType field;
    field.field = text;
    try {
        const Grid<std::int32_t> grid = GenerateField::Parse(text);
        (void)grid;
    } catch (const std::invalid_argument&) {
    }
    if (CheckLayout(field).empty()) {
        const Grid<std::int32_t> grid = GenerateField::Parse(text);
        if (grid.Width() <= 0 || grid.Height() <= 0) fuzz::Fault("an accepted layout has no places");
    }
    // The bytes as the catalogue document.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    try {
        const Field catalogue = ParseCatalogue(doc, "fields.json");
        for (const FieldType& f : catalogue.fields)
            if (!CheckLayout(f).empty()) fuzz::Fault("the catalogue took a layout that fails its checks");
    } catch (const SceneDataError&) {
    }
    return 0;
}
