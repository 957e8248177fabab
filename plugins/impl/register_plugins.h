// Registers the seven native plugins with the registry, in the host's order.
#pragma once

class PluginRegistry;

void registerPlugins(PluginRegistry &registry);
