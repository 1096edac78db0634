/*
 * Joins the two file names to the platform's data folder on each call, and holds the contact
 * settings from which the feedback link is put together.
 */
#include "data/GameConfig.h"

#include "platform/DataFolder.h"
#include "platform/Platform.h"

namespace hexmire {

std::string GameConfig::path() {
    return Platform::Data().PathOf(saveFileName);
}
std::string GameConfig::tutorial() {
    return Platform::Data().PathOf(tutorialFileName);
}

std::string Config::websiteLink;
std::int32_t Config::gamesUpdateVersion = -1;
std::string Config::emailAdress;
std::string Config::regularEmailSubject = "Hexmire";
std::string Config::regularEmailBody = "Hello, Quillfen Team! I want to say...";

// Nothing is cached: a setting assigned at run time shows in the next link.
std::string Config::regularEmail() {
    return "mailto:" + emailAdress + "?subject=" + regularEmailSubject + "&body=" + regularEmailBody;
}

}  // namespace hexmire
