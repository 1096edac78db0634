# Writes the page's service worker (cmake -P, after the page's files are in place): the
# template web/sw.js with the build's files and their SHA-256 digests, and a version made from
# them, so every build that changes a file gets a cache of its own.
#   cmake -DOUT=DIR -DTEMPLATE=web/sw.js -DFILES=index.html,index.js,... -P cmake/WebOffline.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(entries)
set(all)
foreach(name ${FILES})
  if(NOT EXISTS "${OUT}/${name}")
    message(FATAL_ERROR "the page has no ${name}")
  endif()
  file(SHA256 "${OUT}/${name}" digest)
  list(APPEND entries "\"${name}\": \"${digest}\"")
  string(APPEND all "${name} ${digest}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 version)
list(JOIN entries ",\n    " files)
file(READ "${TEMPLATE}" worker)
string(REPLACE "@HEXMIRE_BUILD@" "{\n  \"version\": \"${version}\",\n  \"files\": {\n    ${files}\n  }\n}" worker "${worker}")
file(WRITE "${OUT}/sw.js.part" "${worker}")
file(RENAME "${OUT}/sw.js.part" "${OUT}/sw.js")
