"""One module per reference card: docNN.py defines CARD."""
