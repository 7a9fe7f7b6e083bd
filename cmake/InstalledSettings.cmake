# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DINPUT=assets/settings.json -DOUTPUT=... -P InstalledSettings.cmake
# The installed game's default settings: the development ones with every server address, store
# link and the development salt emptied, so that an installed game talks to no server until the
# system's or the user's settings name one.
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" json)
foreach(path "server;base_url" "ads;base_url" "analytics;base_url" "account;checksum_salt")
  string(JSON json SET "${json}" ${path} [[""]])
endforeach()
string(JSON count LENGTH "${json}" store)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON key MEMBER "${json}" store ${i})
  if(key MATCHES "_url(_prefix)?$")
    string(JSON json SET "${json}" store ${key} [[""]])
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${json}\n")
