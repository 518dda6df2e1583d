(setq marca 1)
