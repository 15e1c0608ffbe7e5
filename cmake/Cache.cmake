# The machine's cache of things fetched once and shared by every checkout (Debian source
# packages, the sysroots of the phone's CPUs): the folder scripts/setup.sh fills.
include_guard(GLOBAL)
if(DEFINED ENV{UNICYCLE_CACHE})
  set(UNICYCLE_CACHE_DEFAULT "$ENV{UNICYCLE_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(UNICYCLE_CACHE_DEFAULT "$ENV{XDG_CACHE_HOME}/unicycle")
else()
  set(UNICYCLE_CACHE_DEFAULT "$ENV{HOME}/.cache/unicycle")
endif()
set(UNICYCLE_CACHE "${UNICYCLE_CACHE_DEFAULT}" CACHE PATH "The folder scripts/setup.sh fetches into")
