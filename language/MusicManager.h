// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's one sound service for music and effects (object "MusicManager", made by the start-up
// scene and kept for the whole run). It holds the named themes, each on its own looping source,
// and cross-fades between them; picks the theme of every scene as it loads; plays named one-shot
// effects; and drives the hero's footsteps loop and the flight loop whose pitch rises while the
// hero flies. One switch, saved as "Sonido", silences all of it. Voice prompts are separate.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "language/EfectoSonido.h"
#include "language/TemaMusical.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class MusicManager : public platform::Component {
public:
  /// Names no theme: changing to it fades every theme out.
  static constexpr std::string_view kNinguna = "Ninguna";

  MusicManager();
  ~MusicManager() override;

  /// The instance once its scene has started it, or nullptr.
  static MusicManager* Instance();

  // ---- Fields, set by the start-up scene unless a default is given ----
  std::vector<TemaMusical> Temas;
  platform::Ref<platform::AudioSource> FuentePasos;
  platform::Ref<platform::AudioSource> FuenteVuelo;
  platform::Ref<platform::AudioSource> FuenteEfectos;
  std::vector<EfectoSonido> EfectosSonido;
  /// The two variants of the effect "Error"; with both set, one of them replaces the list.
  std::shared_ptr<const platform::AudioClip> Error1;
  std::shared_ptr<const platform::AudioClip> Error2;
  bool fadeMusic = false;
  /// Volume of the themes fading out, 0..1.
  float musicVolume = 1;
  /// Volume per second of the fade (2: half a second).
  float fadeSpeed = 2;
  float pitchVueloMax = 2;
  float pitchVueloMin = 1;
  /// Pitch per second while rising; falling goes twice as fast.
  float pitchVueloVar = 1;
  float pitchVuelo = 1;
  bool vueloSonando = false;
  /// The scene loaded before the current one, while sound is on.
  std::string nivelAnterior = "Ninguno";
  bool _silencio = false;
  bool _pausa = false;

  // ---- Operations ----
  /// Switches to theme `tema` with a cross-fade; "Ninguna" fades everything out. Ignored while silenced.
  void CambiaA(std::string_view tema);
  /// Plays effect `sonido` on the effects source. Ignored while silenced or paused.
  void DisparaSonido(std::string_view sonido);
  /// The sound switch: off fades the music out, on starts "MainTheme"; saved as "Sonido".
  void SetSilencio(bool silencio);
  bool GetSilencio() const { return _silencio; }
  /// Pause screen of a level: footsteps, flight and the sounding theme hold; resuming restores them.
  void Pausa(bool pausa);
  void SetPasos(bool sonar);
  void ActivarSonidoVuelo(bool activo);
  /// The company jingle "logomelodia" unless silenced (an animation event of the logo).
  void PlayLogo();
  /// Stops every theme that is not the one that should sound.
  void PararSilenciosas();

  /// The theme for scene `escena` loaded after `anterior`: a theme name, "Ninguna", or "" for no
  /// change. `cinematicaVista`: the opening film has been seen.
  static std::string TemaDeEscena(std::string_view escena, std::string_view anterior, bool cinematicaVista);

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void _onSceneLoaded(platform::Scene& scene);
  void Fundido(float dt);
  void Vuelo(float dt);
  void AvisarUnaVez(std::string_view que, std::string_view nombre);

  static platform::Ref<MusicManager> s_musicManager;
  int sceneListener_ = 0;
  bool duplicado_ = false;
  std::set<std::string, std::less<>> avisados_;
};

}  // namespace kelvora
