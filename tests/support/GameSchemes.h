#pragma once
// The game windows' schemes for in-process tests: each window with the widgets
// its code finds, by name and class, in a 720 x 540 window (no art, no fonts),
// put into a memory provider under "interface/schemes/".
#include <initializer_list>
#include <string>

#include "support/MemoryProvider.h"

namespace orvu::test {

struct SchemePart {
  const char* kind;  // the scheme class
  const char* name;
  int x = 0, y = 0, width = 100, height = 40;
  const char* font = nullptr;  // a text's, when it must lay out its text
};

inline std::string windowScheme(std::initializer_list<SchemePart> parts) {
  std::string xml =
      "<widget class='window'><property type='widget' name='window' x='0' y='0' width='720' "
      "height='540' enable='true' opacity='1'/><childs>";
  for (const SchemePart& part : parts) {
    xml += std::string("<widget class='") + part.kind + "'>";
    if (part.font) xml += std::string("<property type='text' font='") + part.font + "'/>";
    xml += std::string("<property type='widget' name='") +
           part.name + "' x='" + std::to_string(part.x) + "' y='" + std::to_string(part.y) +
           "' width='" + std::to_string(part.width) + "' height='" + std::to_string(part.height) +
           "' enable='true' opacity='1'/></widget>";
  }
  return xml + "</childs></widget>";
}

// The main menu: the six buttons, each with its highlight image, from play at
// (100, playY) to exit at (100, exitY) in even steps, the account button and the
// idle pictures. With an atlas the buttons show (and take the pointer) through it.
inline std::string mainMenuScheme(int playY = 100, int exitY = 400, const char* atlas = nullptr) {
  static const char* const kRows[6][2] = {
      {"btn_play", "btnhl_play"},         {"btn_settings", "btnhl_settings"},
      {"btn_achivements", "btnhl_achivements"}, {"btn_autors", "btnhl_autors"},
      {"btn_moregames", "btnhl_moregames"}, {"btn_exit", "btnhl_exit"}};
  auto widget = [](const char* name, int x, int y) {
    return std::string("<property type='widget' name='") + name + "' x='" + std::to_string(x) +
           "' y='" + std::to_string(y) + "' width='100' height='40' enable='true' opacity='1'/>";
  };
  auto button = [&](const char* name, int x, int y) {
    std::string xml = "<widget class='button'>";
    if (atlas) xml += std::string("<property type='button' textureatlas='") + atlas + "'/>";
    return xml + widget(name, x, y);
  };
  std::string xml =
      "<widget class='window'><property type='widget' name='mainmenu' x='0' y='0' "
      "width='1366' height='768' enable='true' opacity='1'/><childs>";
  for (int row = 0; row < 6; ++row) {
    xml += button(kRows[row][0], 100, playY + (exitY - playY) * row / 5) +
           "<childs><widget class='image'>" + widget(kRows[row][1], 0, 0) +
           "</widget></childs></widget>";
  }
  xml += button("accout_button", 20, 20) + "</widget>";
  for (const char* name : {"eyes1", "eyes2", "spear0", "spear1", "spear2", "evil_face",
                           "miru_eyes_050", "miru_eyes_100", "miru_eyesbrow"}) {
    xml += "<widget class='image'>" + widget(name, 600, 500) + "</widget>";
  }
  return xml + "</childs></widget>";
}

inline void putGameSchemes(kavrion::test::MemoryProvider& files) {
  auto put = [&files](const char* name, std::initializer_list<SchemePart> parts) {
    files.replace((std::string("interface/schemes/") + name).c_str(), windowScheme(parts));
  };
  put("messagebox.xml", {{"text", "title"}, {"text", "text"}, {"button", "mb_btn_ok"},
                         {"button", "mb_btn_yes"}, {"button", "mb_btn_no"}});
  put("settings.xml", {{"slider", "sld_music"}, {"slider", "sld_sounds"},
                       {"checkbox", "chk_full_scr"}, {"checkbox", "chk_cursor"},
                       {"button", "mb_btn_ok"}, {"button", "mb_btn_cancel"}});
  put("ingamemenu.xml", {{"button", "btn_continue"}, {"button", "btn_settings"},
                         {"button", "btn_replay"}, {"button", "btn_map"},
                         {"button", "btn_exit_to_menu"}});
  put("loading_screen.xml", {{"text", "village_handle"}, {"progress", "progress"}});
  // The end windows' values and title lay out their texts in "candarab32".
  put("statistics.xml", {{"widget", "perfect_play"}, {"text", "statistics_perfect"},
                         {"text", "statistics_good"},
                         {"text", "stat_level_val", 0, 0, 100, 40, "candarab32"},
                         {"text", "stat_time_val", 0, 0, 100, 40, "candarab32"},
                         {"text", "stat_res_val", 0, 0, 100, 40, "candarab32"},
                         {"text", "stat_total_val", 0, 0, 100, 40, "candarab32"},
                         {"button", "btn_continue"}, {"button", "btn_replay"}});
  put("newartefact.xml", {{"image", "artifact"},
                          {"text", "artifact_name", 0, 0, 100, 40, "candarab32"},
                          {"button", "btn_take_artefact"}});
  put("pause_banner.xml", {{"text", "pause_text"}});
  put("userslist.xml", {{"text", "user1", 100, 50}, {"text", "user2", 100, 100},
                        {"text", "user3", 100, 150}, {"text", "user4", 100, 200},
                        {"text", "user5", 100, 250}, {"button", "btn_newuser"},
                        {"button", "btn_renameuser"}, {"button", "btn_deleteuser"},
                        {"button", "btn_close"}});
  files.replace("interface/schemes/mainmenu.xml", mainMenuScheme());
  put("newuser.xml", {{"text", "user_name"}, {"text", "cursor"}, {"text", "wnd_newuser_hndl"},
                      {"button", "mb_btn_ok"}, {"button", "mb_btn_cancel"}});
}

}  // namespace orvu::test
