# The browser build (emcmake cmake --preset web): the game's core as in every build, the window
# front end over SDL2 for wasm (the libraries tools/web-deps.sh builds), a page, and the core unit
# tests for Node. Included by the top-level list after the layers' libraries are defined; what
# the lowest one (hexmire_base) is given here reaches every layer above it.

set(HEXMIRE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Where tools/web-deps.sh put the wasm libraries")
set(HEXMIRE_WEB_PREFIX "${HEXMIRE_WEB_DEPS}/prefix")
if(NOT EXISTS "${HEXMIRE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in ${HEXMIRE_WEB_PREFIX}: run tools/web-deps.sh (make web does)")
endif()

# C++ exceptions are part of the game's error handling (a failed event ends only that event).
set(HEXMIRE_WEB_FLAGS -fexceptions)
target_compile_options(hexmire_base PUBLIC ${HEXMIRE_WEB_FLAGS})
# The page is downloaded at every first visit: its code is compiled for size, not speed (a frame
# of the game is a fraction of a millisecond either way).
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  target_compile_options(hexmire_base PUBLIC -Oz -flto)
  target_link_options(hexmire_base PUBLIC -flto)
endif()
target_link_options(hexmire_base PUBLIC ${HEXMIRE_WEB_FLAGS})
# The library's missing pieces (coroutine names, floating-point from_chars), ahead of its headers.
target_include_directories(hexmire_base SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/web/compat)
# This compiler finds the coroutine types through the compatibility header and says it will not
# for much longer; the web build moves on with the compiler.
target_compile_options(hexmire_base PUBLIC -Wno-deprecated-experimental-coroutine)

# The window front end: the desktop sources, with fonts from the page's files instead of fontconfig.
file(GLOB_RECURSE HEXMIRE_WEB_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/desktop/*.cpp)
list(FILTER HEXMIRE_WEB_DESKTOP_SOURCES EXCLUDE REGEX "/src/desktop/Fonts\\.cpp$")
file(GLOB HEXMIRE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.cpp)
list(FILTER HEXMIRE_WEB_SOURCES EXCLUDE REGEX "/web/WebMain\\.cpp$")
add_library(hexmire_desktop STATIC ${HEXMIRE_WEB_DESKTOP_SOURCES} ${HEXMIRE_WEB_SOURCES})
target_include_directories(hexmire_desktop PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
target_include_directories(hexmire_desktop SYSTEM BEFORE PUBLIC ${HEXMIRE_WEB_PREFIX}/include/SDL2 ${HEXMIRE_WEB_PREFIX}/include)
# By their files: the compiler takes -lSDL2 and the like as requests for its own downloaded ports.
set(HEXMIRE_WEB_LIBS)
foreach(lib SDL2_mixer SDL2_ttf freetype SDL2)
  list(APPEND HEXMIRE_WEB_LIBS ${HEXMIRE_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
target_link_libraries(hexmire_desktop PUBLIC hexmire_core ${HEXMIRE_WEB_LIBS} PRIVATE hexmire_warnings)
target_compile_definitions(hexmire_desktop PUBLIC HEXMIRE_HAS_DESKTOP=1)

# The page: index.html, index.js, index.wasm and index.data (scene data, sounds and the two fonts).
set(HEXMIRE_WEB_OUT "${CMAKE_BINARY_DIR}" CACHE PATH "Where the page is written")
add_executable(hexmire_web ${CMAKE_SOURCE_DIR}/web/WebMain.cpp)
target_link_libraries(hexmire_web PRIVATE hexmire_desktop hexmire_warnings)
set_target_properties(hexmire_web PROPERTIES OUTPUT_NAME index SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${HEXMIRE_WEB_OUT})
set(HEXMIRE_WEB_FONTS "${HEXMIRE_WEB_DEPS}/fonts")
target_link_options(hexmire_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
  # The renderer draws with WebGL 1's core alone: enabling every extension the browser offers, as
  # the context's start otherwise does, costs the page's thread about 35 ms without a GPU.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall,addRunDependency,removeRunDependency -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # What SDL's audio in the browser calls in the compiler's library (its own port would pull it in).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  # Not the WAV files (the sounds come as Ogg below), the scene data's notes for its editors, or
  # the tests' pseudo-language.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.wav"
  "SHELL:--exclude-file */assets/README.md" "SHELL:--exclude-file *en@pseudo*"
  "SHELL:--preload-file ${HEXMIRE_WEB_DEPS}/sounds@/assets/sounds"
  # The privacy policy the game shows, beside the scene data as an installed game has it.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/docs/privacy.md@/assets/privacy.md"
  "SHELL:--preload-file ${HEXMIRE_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${HEXMIRE_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
)
# The compiled catalogues (cmake/Translations.cmake) are files of the page of their own: it
# fetches the one of the player's language (navigator.languages), from those named here.
list(JOIN HEXMIRE_LANGUAGES " " HEXMIRE_WEB_LANGUAGES)
target_compile_definitions(hexmire_web PRIVATE "HEXMIRE_WEB_LANGUAGES=\"${HEXMIRE_WEB_LANGUAGES}\"")
add_dependencies(hexmire_web hexmire_translations)
set_property(TARGET hexmire_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js ${CMAKE_SOURCE_DIR}/docs/privacy.md
             ${HEXMIRE_WEB_FONTS}/DejaVuSans.ttf ${HEXMIRE_WEB_FONTS}/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE HEXMIRE_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${HEXMIRE_WEB_DEPS}/sounds/*.ogg)
set_property(TARGET hexmire_web APPEND PROPERTY LINK_DEPENDS ${HEXMIRE_WEB_ASSETS})
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  # The small allocator: the game allocates little after its start, and the page is smaller.
  target_link_options(hexmire_web PRIVATE -Oz -sMALLOC=emmalloc)
endif()

# The icons of the page's manifest, painted by the game's own picture code (a tool run under
# Node, as the desktop build paints its icons with tools/make_icons.cpp).
find_program(HEXMIRE_NODE NAMES node nodejs REQUIRED)
add_executable(hexmire_web_icons ${CMAKE_SOURCE_DIR}/web/icons/MakeWebIcons.cpp)
target_link_libraries(hexmire_web_icons PRIVATE hexmire_core hexmire_warnings)
target_link_options(hexmire_web_icons PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
set(HEXMIRE_WEB_ICONS icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png)
list(TRANSFORM HEXMIRE_WEB_ICONS PREPEND ${HEXMIRE_WEB_OUT}/ OUTPUT_VARIABLE HEXMIRE_WEB_ICON_FILES)
add_custom_command(OUTPUT ${HEXMIRE_WEB_ICON_FILES}
                   COMMAND ${HEXMIRE_NODE} --no-experimental-fetch $<TARGET_FILE:hexmire_web_icons> ${HEXMIRE_WEB_OUT}/icons
                   DEPENDS hexmire_web_icons
                   COMMENT "Painting the page's icons")

# The page's own files (written by hand: the compiler's page minifier is broken in this version),
# then the service worker with the digests of every file of this build.
set(HEXMIRE_WEB_PAGE_FILES index.html page.js manifest.webmanifest)
set(HEXMIRE_WEB_CATALOGUES ${HEXMIRE_LANGUAGES})
list(TRANSFORM HEXMIRE_WEB_CATALOGUES REPLACE "(.+)" "locale/\\1/LC_MESSAGES/hexmire.mo")
set(HEXMIRE_WEB_CACHED ${HEXMIRE_WEB_PAGE_FILES} index.js index.wasm index.data ${HEXMIRE_WEB_ICONS}
    ${HEXMIRE_WEB_CATALOGUES})
list(TRANSFORM HEXMIRE_WEB_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/web/ OUTPUT_VARIABLE HEXMIRE_WEB_PAGE_SOURCES)
list(JOIN HEXMIRE_WEB_CACHED "," HEXMIRE_WEB_CACHED_ARG)
# The catalogues are compiled into the build tree's locale/, the page's own folder by default.
set(HEXMIRE_WEB_COPY_CATALOGUES)
if(NOT HEXMIRE_WEB_OUT STREQUAL CMAKE_BINARY_DIR)
  set(HEXMIRE_WEB_COPY_CATALOGUES COMMAND ${CMAKE_COMMAND} -E copy_directory ${HEXMIRE_LOCALE_DIR}
                                  ${HEXMIRE_WEB_OUT}/locale)
endif()
add_custom_command(OUTPUT ${HEXMIRE_WEB_OUT}/sw.js
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${HEXMIRE_WEB_PAGE_SOURCES} ${HEXMIRE_WEB_OUT}
                   ${HEXMIRE_WEB_COPY_CATALOGUES}
                   COMMAND ${CMAKE_COMMAND} -DOUT=${HEXMIRE_WEB_OUT} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
                           -DFILES=${HEXMIRE_WEB_CACHED_ARG} -P ${CMAKE_SOURCE_DIR}/cmake/WebOffline.cmake
                   DEPENDS hexmire_web ${HEXMIRE_WEB_PAGE_SOURCES} ${HEXMIRE_WEB_ICON_FILES} ${CMAKE_SOURCE_DIR}/web/sw.js
                           ${CMAKE_SOURCE_DIR}/cmake/WebOffline.cmake ${HEXMIRE_MO_FILES}
                   COMMENT "Writing the page's service worker" VERBATIM)
add_custom_target(hexmire_web_page ALL DEPENDS ${HEXMIRE_WEB_OUT}/sw.js)

# The core unit tests, compiled by the web build's compiler and run under Node on the real files.
# Test files with death tests are left out (the wasm runtime cannot fork), and so are the few
# tests of what this build does not have: threads, and FIFOs, devices, file locks and file size
# limits in Node's file system.
if(HEXMIRE_WEB_TESTS)
  enable_testing()
  find_package(GTest REQUIRED PATHS ${HEXMIRE_WEB_PREFIX} NO_DEFAULT_PATH)
  file(GLOB_RECURSE HEXMIRE_WEB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  list(FILTER HEXMIRE_WEB_TEST_SOURCES EXCLUDE REGEX "/tests/(e2e|desktop)/")
  foreach(source ${HEXMIRE_WEB_TEST_SOURCES})
    file(STRINGS ${source} deaths REGEX "(EXPECT|ASSERT)_(DEATH|EXIT)")
    if(deaths)
      list(REMOVE_ITEM HEXMIRE_WEB_TEST_SOURCES ${source})
    endif()
  endforeach()
  add_executable(hexmire_web_tests ${HEXMIRE_WEB_TEST_SOURCES})
  target_link_libraries(hexmire_web_tests PRIVATE hexmire_desktop hexmire_warnings GTest::gtest GTest::gtest_main)
  target_compile_definitions(hexmire_web_tests PRIVATE HEXMIRE_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
                             HEXMIRE_TEST_LOCALE_DIR="${HEXMIRE_LOCALE_DIR}")
  add_dependencies(hexmire_web_tests hexmire_translations)
  target_link_options(hexmire_web_tests PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                      -sENVIRONMENT=node)
  set(HEXMIRE_WEB_NOT_HERE
      MainThreadQueue.PostsFromOtherThreadsRunOnThePumpingThread AtomicFile.WritersAtOnceNeverMixTheirFiles
      AtomicFile.RefusesAnythingButARegularFileOrANewName DataFolderLock.*
      SaveFlowTest.AFailedSaveLeavesThePreviousFileWhole LaunchTest.AnUnreadableFileIsSaidOnce
      # The page saves without a writer's thread (threads are not built in).
      SaveFlowTest.ASavePointSyncsTheFolderOfAnUnsyncedWrite
      SaveFileThroughTheWriter.ASaveReturnsAtOnceAndTheLastOneWaitsForItsWrite)
  list(JOIN HEXMIRE_WEB_NOT_HERE ":" HEXMIRE_WEB_NOT_HERE)
  # Node's own fetch would take the wasm file for an address.
  add_test(NAME web.unit COMMAND node --no-experimental-fetch $<TARGET_FILE:hexmire_web_tests>
           --gtest_filter=-${HEXMIRE_WEB_NOT_HERE})
endif()
