#pragma once

// What assistive technology sees of the bars: each bar button is named by its hint (else its
// caption), shows the checked state of its command and runs it from its press and toggle
// actions once control is back in the event loop, so that a reader's call returns at once
// also when the command opens a modal dialog. The application lists the bars' context menus
// among its children while they show.

class QWidget;
class TBarItem;

// Installs the interfaces above once; the bar manager calls it when it is made.
void InstallBarAccessibility();

// The bar item a widget of the bars stands for (a tool button of a bar), else none.
TBarItem *BarItemOfWidget(const QWidget *widget);
