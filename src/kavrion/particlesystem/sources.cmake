kavrion_sources(
  Emitter.cpp
  EmitterLoad.cpp
  Particle.cpp
  ParticleController.cpp
  ParticleFormat.cpp
)
