"""Generator of the game's sprite sheets, font, sounds and particle description."""
