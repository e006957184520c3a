#pragma once

class QQmlEngine;

// What an engine needs, besides the toolkit's import path and the controls
// style, to load the scene: the module's place in the resources and the three
// image providers (the engine owns them). Start-up and the scene tests share it.
void prepareSceneEngine(QQmlEngine &engine);
