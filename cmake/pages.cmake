# The page build: ui/ is built into ui/dist (npm ci first when its packages are missing or
# older than the lock file) before the pages are embedded, so the program always carries the
# current pages.
set(GLIDEMARK_UI ${PROJECT_SOURCE_DIR}/ui)
file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS
  ${GLIDEMARK_UI}/main/* ${GLIDEMARK_UI}/hud/* ${GLIDEMARK_UI}/shared/* ${GLIDEMARK_UI}/public/*)
list(FILTER page_sources EXCLUDE REGEX "\\.test\\.tsx?$")
list(APPEND page_sources
  ${GLIDEMARK_UI}/index.html ${GLIDEMARK_UI}/hud.html ${GLIDEMARK_UI}/package.json
  ${GLIDEMARK_UI}/package-lock.json ${GLIDEMARK_UI}/vite.config.ts ${GLIDEMARK_UI}/tsconfig.json)

# The sanitizer and fuzz builds of scripts/test run beside tests that use ui/dist, after the
# plain build has made it: with GLIDEMARK_PAGE_BUILD off they embed that build of the pages
# instead of building (and so rewriting) ui/dist again.
option(GLIDEMARK_PAGE_BUILD "Build ui/ before embedding it (OFF: embed the ui/dist made before)" ON)

set(pages_stamp ${CMAKE_BINARY_DIR}/ui-dist.stamp)
if(GLIDEMARK_PAGE_BUILD)
  add_custom_command(
    OUTPUT ${pages_stamp}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-pages
    COMMAND npm run build --silent
    COMMAND ${CMAKE_COMMAND} -E touch ${pages_stamp}
    DEPENDS ${page_sources}
    WORKING_DIRECTORY ${GLIDEMARK_UI}
    COMMENT "Building the pages in ui/"
    USES_TERMINAL
    VERBATIM)
else()
  # Every page build rewrites both entry pages, so they date the build.
  add_custom_command(
    OUTPUT ${pages_stamp}
    COMMAND ${CMAKE_COMMAND} -E touch ${pages_stamp}
    DEPENDS ${GLIDEMARK_UI}/dist/index.html ${GLIDEMARK_UI}/dist/hud.html
    COMMENT "Embedding the pages another build made in ui/dist"
    VERBATIM)
endif()

glidemark_embedded_files(glidemark_app_pages
  FUNCTION glidemark::app::web_assets
  FOLDER ${GLIDEMARK_UI}/dist
  DEPENDS ${pages_stamp})
