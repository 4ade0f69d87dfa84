// layer implementation lands here
