import QtQuick
import app

// A shared control importing the features' module.
Text {}
