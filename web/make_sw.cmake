# Writes the service worker (OUTPUT) from TEMPLATE: the files it keeps
# (FILES, names in SITE) and a version, the first 16 hex digits of a digest
# of their names and contents.
# cmake -DTEMPLATE=sw.js.in -DSITE=DIR "-DFILES=a;b" -DOUTPUT=sw.js -P make_sw.cmake
set(digests "")
set(names "")
foreach(name ${FILES})
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "make_sw: ${SITE}/${name} is missing")
  endif()
  file(SHA256 "${SITE}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND names "  '${name}',\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 GRUMBO_WEB_VERSION)
set(GRUMBO_WEB_FILES "${names}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
file(TOUCH "${OUTPUT}")
