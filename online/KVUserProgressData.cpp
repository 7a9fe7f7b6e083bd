// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserProgressData.h"

#include "core/DataManager.h"

namespace kelvora {

// Moves progress between the saved-data store and the record, where list index i stands for number
// i + 1 in the store. Reading fills whole lists, while writing goes only as far as the lists
// reach.
void KVUserProgressData::SetProgressFromPreferences() {
  stars = DataManager::GetEstrellas();
  age = DataManager::Edad();
  mode = DataManager::GetModo();
  // Brought to full length first, so that lists left short by FromJson are not indexed past their
  // end below.
  witchStatus.assign(kWitches, 1);
  witchScore.assign(kWitches, 0);
  minigame.assign(kMinigames, false);
  for (std::size_t i = 0; i < kWitches; ++i) {
    const int bruja = static_cast<int>(i) + 1;
    witchStatus[i] = DataManager::GetEstadoBruja(bruja);
    witchScore[i] = DataManager::GetPuntosBruja(bruja);
  }
  for (std::size_t i = 0; i < kMinigames; ++i) minigame[i] = DataManager::GetMinijuego(static_cast<int>(i) + 1);
}

void KVUserProgressData::SaveValuesToPreferences() const {
  // Given to each setter, so that the server's values do not count as a local change and get sent
  // back.
  constexpr bool kRemote = true;
  DataManager::SetEstrellas(stars, kRemote);
  DataManager::SetEdad(age, kRemote);
  DataManager::SetModo(mode, kRemote);
  // A list of two writes witches 1 and 2 and leaves the others as stored.
  for (std::size_t i = 0; i < witchStatus.size(); ++i)
    DataManager::SetEstadoBruja(static_cast<int>(i) + 1, witchStatus[i], kRemote);
  for (std::size_t i = 0; i < witchScore.size(); ++i)
    DataManager::SetPuntosBruja(static_cast<int>(i) + 1, witchScore[i], kRemote);
  for (std::size_t i = 0; i < minigame.size(); ++i)
    DataManager::SetMinijuego(static_cast<int>(i) + 1, static_cast<bool>(minigame[i]), kRemote);
}

std::optional<KVUserProgressData> KVUserProgressData::FromJson(std::string_view text) {
  auto record = protocol::ProgressRecord::ParseLenient(text);
  if (!record) return std::nullopt;
  KVUserProgressData data;
  // Assigning the base part copies the whole value, since the derived struct adds no fields.
  static_cast<protocol::ProgressRecord&>(data) = *record;
  return data;
}

}  // namespace kelvora
