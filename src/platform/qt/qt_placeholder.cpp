// Placeholder; the Qt services are added here.
