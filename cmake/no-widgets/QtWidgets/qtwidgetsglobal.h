#error "Core code must not use QtWidgets: move this code to src/app or a ui folder."
